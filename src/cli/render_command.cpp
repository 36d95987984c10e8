/*
 * Runs the `render` subcommand, which has two modes. With no model files, it builds a PcSession,
 * renders one frame and writes it as a PNG. With model files, it refuses the virtual-PC options,
 * then makes its own device, with the presented frame captured into a local image, and the default
 * scene. It loads every file as a child of one scene frame, counting files that failed and files
 * read only in part. It turns the scene, optionally fits the camera to it, draws once and writes
 * the PNG. It exits 1 when any file failed or was incomplete, even though the picture is still
 * written.
 */
#include "cli/render_command.h"

#include <cstdint>
#include <filesystem>

#include "cli/command.h"
#include "cli/pc_session.h"
#include "cmdline/checks.h"
#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/image.h"
#include "engine/png_file.h"
#include "engine/scene_fit.h"
#include "util/text.h"
#include "virtual_pc/virtual_pc.h"

namespace rigview::cli {
namespace {

constexpr const char* kUsage =
    "usage: rigview-cli render --out FILE.png [--size WxH] [--background 0xRRGGBB]\n"
    "                          [--report FILE | --snapshot FILE | --scan] [--do CMD]...\n"
    "                          [--drag X0,Y0,X1,Y1[,left|right]]...\n"
    "                          [--device reference|opengl] [--smooth]\n"
    "       rigview-cli render --out FILE.png [--size WxH] [--background 0xRRGGBB]\n"
    "                          [--device reference|opengl] [--smooth]\n"
    "                          [--view front|above|side|back|TILT,TURN] [--fit] FILE.x ...\n"
    "Without model files: assembles the virtual PC, lights the parts a report, a snapshot or a fresh\n"
    "scan found, runs the commands (in out up down left right reset viewall found base axes lights)\n"
    "and drags, and draws it with our reference rasterizer or with OpenGL.\n"
    "With model files: draws them in one scene with the default camera; --view turns the scene first,\n"
    "--fit moves the camera so that the whole scene fills the picture. A file that holds no mesh, or\n"
    "whose objects could not all be read, is named with the reason; what was read is still drawn and\n"
    "the command exits 1.\n"
    "--smooth filters textures (trilinear, with mipmaps) instead of taking the nearest texel.\n";

// The ambient level the assembled virtual PC is shown with.
constexpr std::uint32_t kModelAmbient = 0x90909090;

const cmdline::CommandDef kCommand{
    .options = {"--out", "--size", "--background", "--device", "--report", "--snapshot", "--scan", "--do",
                "--drag", "--view", "--fit", "--smooth", "--help", "--version"},
    .positional = cmdline::Check::InputFile,
    .max_positional = SIZE_MAX,
    .required = {"--out"},
    .exclusive = {{"--report", "--scan"}, {"--report", "--snapshot"}, {"--snapshot", "--scan"}},
};

// Why a model file that did not load could not be read.
std::string model_failure(const engine::LoadReport& report) {
  // A failed load with no recorded problem still gets a reason to print.
  return report.problems.empty() ? "no frame could be read" : printable_text(report.problems.front());
}

}  // namespace

int run_render(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("render", argv, kCommand, kUsage, out, err, [&](const cmdline::Args& args) {
    PcOptions pc = pc_options(args);
    const std::string png = *args.value("--out");
    const std::vector<std::string>& files = args.positional();
    // Without --view the turn and tilt are both 0, so the scene is drawn unrotated.
    const cmdline::ViewTurn view =
        args.value("--view") ? *cmdline::parse_view(*args.value("--view")) : cmdline::ViewTurn{0, 0};

    using namespace rigview::engine;
    // Session errors (no device, no model files, a bad snapshot) are caught here and reported with
    // exit 1, not as usage errors.
    if (files.empty()) {
      // No model files: the assembled virtual PC.
      try {
        PcSession session(pc);
        session.pc().RenderScene();
        if (const WriteResult written = write_png(session.frame(), png); !written.ok()) {
          err << "rigview-cli render: " << written.message() << '\n';
          return 1;
        }
        return 0;
      } catch (const std::runtime_error& e) {
        err << "rigview-cli render: " << e.what() << '\n';
        return 1;
      }
    }
    // These options only shape the assembled virtual PC, so giving them with model files is a
    // usage error rather than being ignored.
    if (!pc.commands.empty() || !pc.drags.empty() || pc.report || pc.snapshot_file || pc.scan)
      throw cmdline::UsageError(
          "--do, --drag, --report, --snapshot and --scan work on the virtual PC, not on model files");
    D3DInit init;
    Image presented;
    try {
      // presented is filled by the device's present callback, which runs in PresentFrame below.
      make_device(init, {pc.width, pc.height, [&presented](const Image& f) { presented = f; }}, pc.opengl);
    } catch (const std::runtime_error& e) {
      err << "rigview-cli render: " << e.what() << '\n';
      return 1;
    }
    D3DUtil util(init);
    util.set_smooth_textures(pc.smooth);
    util.ApplyDefaultScene();
    Device& dev = *init.device();
    dev.SetRenderState(RenderState::Ambient, VirtualPc::kModelAmbient);
    // Only the first file's folder becomes the texture folder, for every file loaded.
    util.set_texture_folder(std::filesystem::path(files.front()).parent_path().string());
    auto scene = NewChildFrame(nullptr);
    int failed = 0, incomplete = 0;
    for (const std::string& f : files) {
      auto frame = NewChildFrame(scene.get());
      LoadReport report;
      if (!frame->InitFromFile(dev, f, nullptr, nullptr, &util, &report)) {
        err << "rigview-cli render: model file '" << f << "': " << model_failure(report) << '\n';
        ++failed;
        continue;
      }
      // A file that loaded but held no readable mesh counts as a problem, so it is reported and
      // makes the file incomplete.
      if (report.meshes == 0) report.problems.emplace_back("the file holds no mesh that could be read");
      for (const std::string& problem : report.problems)
        err << "rigview-cli render: model file '" << f << "': " << printable_text(problem) << '\n';
      for (const std::string& warning : report.warnings)
        err << "rigview-cli render: warning: model file '" << f << "': " << printable_text(warning) << '\n';
      if (!report.problems.empty()) ++incomplete;
    }
    // When every file failed, no PNG is written; for example 3 files with 3 failures give exit 1
    // at once.
    if (failed == static_cast<int>(files.size())) return 1;
    // Degrees to radians: a --view turn of 90 becomes about 1.5708.
    constexpr float kDegrees = 3.14159265f / 180;
    scene->AddRotation(1, 0, 1, 0, view.turn * kDegrees);  // turn about the vertical first, then tilt
    scene->AddRotation(1, 1, 0, 0, view.tilt * kDegrees);
    // The camera is fitted to the scene's bounds after both rotations, so the turned scene is what
    // fills the picture.
    if (args.flag("--fit")) {
      const Camera camera =
          fit_camera(scene_bounds(*scene), D3DUtil::kFieldOfView, D3DUtil::aspect_for(pc.width, pc.height));
      dev.SetTransform(TransformType::View, camera.view);
      dev.SetTransform(TransformType::Projection, camera.projection);
    }
    dev.BeginScene();
    // The alpha byte is forced to 0xFF, so --background 0x336699 clears to the opaque 0xFF336699.
    util.ClearTarget(0xFF000000u | pc.background);
    scene->Render(dev);
    dev.EndScene();
    util.PresentFrame();
    if (const WriteResult written = write_png(presented, png); !written.ok()) {
      err << "rigview-cli render: " << written.message() << '\n';
      return 1;
    }
    // The PNG is written even when some files failed or were incomplete, but the exit status still
    // reports them.
    return failed + incomplete > 0 ? 1 : 0;
  });
}

}  // namespace rigview::cli
