#include "cli/pc_session.h"

#include <unistd.h>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "cli/args.h"
#include "engine/media_dir.h"
#include "scan/linux/linux_provider.h"
#include "scan/local_host.h"
#include "scan/repwmi.h"
#include "tree/tree_build.h"

namespace rigview::cli {
namespace {

bool parse_floats(const std::string& text, std::vector<float>& out) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    float v;
    const auto r = std::from_chars(text.data() + start, text.data() + end, v);
    if (r.ec != std::errc() || r.ptr != text.data() + end) return false;
    out.push_back(v);
    start = end + 1;
  }
  return true;
}

const char* const kCommands[] = {"in",    "out",     "up",   "down", "left",  "right",
                                 "reset", "viewall", "base", "axes", "lights"};

}  // namespace

PcOptions parse_pc_options(std::vector<std::string>& argv) {
  PcOptions o;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argv.size()) throw UsageError("option " + a + " needs a value");
      return argv[++i];
    };
    if (a == "--do") {
      const std::string c = value();
      bool known = false;
      for (const char* k : kCommands) known = known || c == k;
      if (!known) throw UsageError("unknown command '" + c + "' for --do");
      o.commands.push_back(c);
    } else if (a == "--drag") {
      std::string text = value();
      int button = kLeftButton;
      for (const auto& [suffix, b] : {std::pair<std::string_view, int>{",left", kLeftButton},
                                      std::pair<std::string_view, int>{",right", kRightButton}})
        if (text.size() > suffix.size() && text.ends_with(suffix)) {
          text.resize(text.size() - suffix.size());
          button = b;
        }
      std::vector<float> v;
      if (!parse_floats(text, v) || v.size() != 4) throw UsageError("--drag wants X0,Y0,X1,Y1[,left|right]");
      o.drags.push_back({v[0], v[1], v[2], v[3], button});
    } else if (a == "--device") {
      const std::string d = value();
      if (d != "reference" && d != "opengl") throw UsageError("--device wants reference or opengl");
      o.opengl = d == "opengl";
    } else if (a == "--report") {
      o.report = value();
    } else if (a == "--scan") {
      o.scan = true;
    } else {
      rest.push_back(a);
    }
  }
  if (o.report && o.scan) throw UsageError("--report and --scan exclude each other");
  argv = rest;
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
  make_device(init_, {o.width, o.height, [this](const Image& frame) { frame_ = frame; }}, o.opengl);
  util_ = std::make_unique<D3DUtil>(init_);
  util_->ApplyDefaultScene();
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string media =
      LocateMediaFolder("vm1.x", false, ec ? std::filesystem::path() : exe.parent_path());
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
    scanned = std::filesystem::temp_directory_path() / ("rigview-report-" + std::to_string(::getpid()));
    if (!scanner.scan_pc(scanned)) throw std::runtime_error("cannot write the scan's report");
    report = scanned;
  }
  if (report) {
    // The build cycle's reset, then the categories and every builder switching the model's slots.
    pc_->ResetVirtualView();
    InventoryState inventory;
    const LocalHost host = read_local_host();
    build_tree(*report, host.name, host.ip, inventory, *pc_);
  }
  if (!scanned.empty()) std::filesystem::remove(scanned, ec);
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
    else if (c == "base")
      pc_->ToggleBasePlate();
    else if (c == "axes")
      pc_->ToggleAxisMarker();
    else if (c == "lights") {
      util_->ToggleSecondLight();
      pc_->RenderScene();
    }
  }
  for (const Drag& d : o.drags) {
    pc_->view_press(d.button, d.x0, d.y0);
    pc_->view_move(d.button, d.x1, d.y1);
    pc_->view_release();
  }
}

}  // namespace rigview::cli
