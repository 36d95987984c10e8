/*
 * Builds the headless virtual PC that `render`, `pick` and the export picture draw. pc_options
 * turns already checked arguments into PcOptions. The PcSession constructor works in a fixed
 * order. It makes the device, whose present callback fills frame_, then the drawing utility with
 * its default scene, then the VirtualPc loaded from the media folder found beside the executable.
 * It then lights parts from a report (given, or made by a fresh scan in a private temporary
 * folder) or, when there is none, from a snapshot. Last it replays the --do commands and then the
 * drags. found_device maps a part caption to a device name through the kept snapshot.
 */
#include "cli/pc_session.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "cmdline/checks.h"
#include "engine/media_dir.h"
#include "scan/linux/linux_provider.h"
#include "scan/local_host.h"
#include "scan/repwmi.h"
#include "snapshot/capture.h"
#include "snapshot/json.h"
#include "snapshot/open.h"
#include "snapshot/part_nodes.h"
#include "snapshot/store.h"
#include "tree/tree_build.h"

namespace rigview::cli {

// The parse results are dereferenced without checks; the option table must already have validated
// --size, --background and --drag.
PcOptions pc_options(const cmdline::Args& args) {
  PcOptions o;
  if (const auto size = args.value("--size")) {
    const auto s = cmdline::parse_size(*size);
    o.width = s->width;
    o.height = s->height;
  }
  if (const auto colour = args.value("--background")) o.background = *cmdline::parse_colour(*colour);
  o.opengl = args.value("--device") == "opengl";
  o.smooth = args.flag("--smooth");
  o.report = args.value("--report");
  o.snapshot_file = args.value("--snapshot");
  o.scan = args.flag("--scan");
  o.commands = args.values("--do");
  for (const std::string& text : args.values("--drag")) {
    const auto d = cmdline::parse_drag(text);
    // A drag marked as right-button uses kRightButton; any other drag uses the left button.
    o.drags.push_back({d->x0, d->y0, d->x1, d->y1, d->right_button ? kRightButton : kLeftButton});
  }
  return o;
}

void make_device(engine::D3DInit& init, const engine::RenderWindow& window, bool opengl) {
  using namespace rigview::engine;
  if (opengl) {
    // Asked for by name, so a software OpenGL renderer will do.
    init = D3DInit(nullptr, any_opengl_device_factory);
    if (!init.CreateWindowedDevice(window, 0, DeviceType::Hardware, false))
      throw std::runtime_error("no OpenGL renderer available");
    // Headless there is no hardware device to try first: our reference rasterizer directly.
  } else if (!init.CreateWindowedDevice(window, 0, DeviceType::Reference, false)) {
    throw std::runtime_error("no drawing device");
  }
}

PcSession::PcSession(const PcOptions& o) {
  using namespace rigview::engine;
  // The present callback holds this, so each presented frame is copied into frame_; util_ and pc_
  // are built only after the device exists.
  make_device(init_, {o.width, o.height, [this](const Image& frame) { frame_ = frame; }}, o.opengl);
  util_ = std::make_unique<D3DUtil>(init_);
  util_->set_smooth_textures(o.smooth);
  util_->ApplyDefaultScene();
  std::error_code ec;
  // When the executable's own path cannot be read, an empty path is passed as the folder hint.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string media =
      LocateMediaFolder("vm1.x", false, ec ? std::filesystem::path() : exe.parent_path());
  // The media path is joined by string concatenation, so it is expected to end with a separator.
  if (!std::filesystem::exists(media + "vm1.x"))
    throw std::runtime_error("no model files found (looked for vm1.x)");
  pc_ = std::make_unique<VirtualPc>(init_, *util_, media);
  pc_->background_colour = o.background;
  pc_->load_start();

  std::optional<std::filesystem::path> report = o.report;
  std::filesystem::path scanned;
  if (o.scan) {
    LinuxProvider provider;
    ScanObserver quiet;
    ReportScanner scanner(provider, {}, quiet);
    // A private folder: a predictable name in the shared temporary folder could be planted as a link.
    std::string folder = (std::filesystem::temp_directory_path() / "rigview-scan-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, creating a folder only this user can use, and fails
    // with errno set.
    if (!::mkdtemp(folder.data()))
      throw std::runtime_error("cannot make a folder for the scan's report in '" +
                               std::filesystem::temp_directory_path().string() +
                               "': " + std::error_code(errno, std::system_category()).message());
    scanned = folder;
    const WriteResult written = scanner.scan_pc(scanned / "report");
    if (!written.ok()) {
      // The temporary folder is removed before throwing, so a failed scan leaves nothing behind.
      std::filesystem::remove_all(scanned, ec);
      throw std::runtime_error("the scan's report: " + written.message());
    }
    report = scanned / "report";
    // The scan also keeps a snapshot, which lets found_device name devices for a scanned session.
    snapshot_ = snapshot::capture(scanner, provider, snapshot::this_host());
  }
  // A report, whether given or just scanned, takes precedence: the tree is then built from it
  // rather than from any snapshot.
  if (report) {
    // The build cycle's reset, then the categories and every builder switching the model's slots.
    pc_->ResetVirtualView();
    const LocalHost host = read_local_host();
    build_tree(*report, host.name, host.ip, inventory_, *pc_);
    pc_->keep_found_parts();
  }
  // A snapshot file replaces any snapshot from the scan or the options, so found_device answers
  // from it even when a report built the view.
  if (o.snapshot_file) {
    snapshot::ParseResult read = snapshot::read_snapshot(*o.snapshot_file);
    if (!read.snapshot) throw std::runtime_error(read.error);
    snapshot_ = std::move(*read.snapshot);
  } else if (o.snapshot) {
    snapshot_ = *o.snapshot;
  }
  // The snapshot lights the model only when no report did.
  if (snapshot_ && !report) {
    pc_->ResetVirtualView();
    snapshot::build_from_snapshot(*snapshot_, inventory_, *pc_);
    pc_->keep_found_parts();
  }
  // The scan's folder is removed once the report has been read into the tree.
  if (!scanned.empty()) std::filesystem::remove_all(scanned, ec);
  for (const std::string& c : o.commands) {
    if (c == "in")
      pc_->camera_command(CameraCommand::In);
    else if (c == "out")
      pc_->camera_command(CameraCommand::Out);
    else if (c == "up")
      pc_->camera_command(CameraCommand::Up);
    else if (c == "down")
      pc_->camera_command(CameraCommand::Down);
    else if (c == "left")
      pc_->camera_command(CameraCommand::Left);
    else if (c == "right")
      pc_->camera_command(CameraCommand::Right);
    else if (c == "reset")
      pc_->ResetVirtualView();
    else if (c == "viewall")
      pc_->ViewAllParts();
    else if (c == "found")
      pc_->FoundParts();
    else if (c == "base")
      pc_->ToggleBasePlate();
    else if (c == "axes")
      pc_->ToggleAxisMarker();
    else if (c == "lights") {
      // Toggling the second light re-renders at once; the other commands only change the view or
      // the model's state.
      util_->ToggleSecondLight();
      pc_->RenderScene();
    }
  }
  // Each drag is one press at its start, a single move to its end and a release there; drags run
  // after all --do commands.
  for (const Drag& d : o.drags) {
    pc_->view_press(d.button, d.x0, d.y0);
    pc_->view_move(d.button, d.x1, d.y1);
    pc_->view_release(d.x1, d.y1);
  }
}

std::optional<std::string> PcSession::found_device(const std::string& caption) const {
  // An empty caption means nothing was identified, so there is no device to look up.
  if (!snapshot_ || caption.empty()) return std::nullopt;
  return found_device_name(*snapshot_, inventory_.tree, caption);
}

}  // namespace rigview::cli
