#include "cli/render_command.h"

#include <charconv>
#include <filesystem>

#include "cli/args.h"
#include "cli/pc_session.h"
#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/image.h"
#include "virtual_pc/virtual_pc.h"

namespace rigview::cli {
namespace {

constexpr const char* kUsage =
    "usage: rigview-cli render --out FILE.png [--size WxH] [--background 0xRRGGBB]\n"
    "                          [--report FILE | --scan] [--do CMD]... [--drag X0,Y0,X1,Y1[,left|right]]...\n"
    "                          [--device reference|opengl]\n"
    "       rigview-cli render --out FILE.png [--size WxH] [--background 0xRRGGBB]\n"
    "                          [--view front|above|side|back|TILT,TURN] FILE.x ...\n"
    "Without model files: assembles the virtual PC, lights the parts a report (or a fresh scan) found,\n"
    "runs the commands (in out up down left right reset viewall base axes lights) and drags, and draws it\n"
    "with our reference rasterizer or with OpenGL.\n"
    "With model files: draws them in one scene with the default camera; --view turns the scene first.\n";

struct ViewTurn {
  const char* name;
  float tilt, turn;  // degrees about x, then about y
};
// Negative tilt brings the top towards the viewer.
constexpr ViewTurn kViews[] = {{"front", 0, 0}, {"above", -35, 0}, {"side", -25, -50}, {"back", -25, 180}};

bool parse_view(const std::string& text, float& tilt, float& turn) {
  for (const ViewTurn& v : kViews)
    if (text == v.name) {
      tilt = v.tilt;
      turn = v.turn;
      return true;
    }
  const auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  const char* b = text.data();
  const auto r1 = std::from_chars(b, b + comma, tilt);
  const auto r2 = std::from_chars(b + comma + 1, b + text.size(), turn);
  return r1.ec == std::errc() && r1.ptr == b + comma && r2.ec == std::errc() && r2.ptr == b + text.size();
}

bool parse_size(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* b = text.data();
  const auto r1 = std::from_chars(b, b + x, w);
  const auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
  return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + text.size() &&
         w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

bool parse_colour(std::string text, std::uint32_t& rgb) {
  if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0)
    text = text.substr(2);
  else if (!text.empty() && text[0] == '#')
    text = text.substr(1);
  if (text.empty() || text.size() > 6) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

int run_render(const std::vector<std::string>& all_args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> argv = all_args;
  PcOptions pc_options;
  try {
    pc_options = parse_pc_options(argv);
  } catch (const UsageError& e) {
    err << "rigview-cli render: " << e.what() << '\n' << kUsage;
    return 2;
  }
  // Model files are the arguments that are not options.
  std::vector<std::string> options, files;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const bool takes_value =
        argv[i] == "--out" || argv[i] == "--size" || argv[i] == "--background" || argv[i] == "--view";
    if (argv[i].rfind("--", 0) == 0) {
      options.push_back(argv[i]);
      if (takes_value && i + 1 < argv.size()) options.push_back(argv[++i]);
    } else {
      files.push_back(argv[i]);
    }
  }
  try {
    const Args args(options, {{"--out", "--size", "--background", "--view"}, {"--help"}});
    if (args.flag("--help")) {
      out << kUsage;
      return 0;
    }
    const auto png = args.value("--out");
    if (!png) throw UsageError("--out FILE.png is required");
    int width = 941, height = 642;
    if (auto size = args.value("--size"); size && !parse_size(*size, width, height))
      throw UsageError("--size wants WIDTHxHEIGHT, such as 941x642");
    float tilt = 0, turn = 0;
    if (auto view = args.value("--view"); view && !parse_view(*view, tilt, turn))
      throw UsageError("--view wants front, above, side, back or TILT,TURN in degrees");
    std::uint32_t background = 0x000000;
    if (auto colour = args.value("--background"); colour && !parse_colour(*colour, background))
      throw UsageError("--background wants a colour such as 0x336699");

    using namespace rigview::engine;
    if (files.empty()) {
      // No model files: the assembled virtual PC.
      pc_options.width = width;
      pc_options.height = height;
      pc_options.background = background;
      try {
        PcSession session(pc_options);
        session.pc().RenderScene();
        if (!save_png(session.frame(), *png)) {
          err << "rigview-cli render: cannot write '" << *png << "'\n";
          return 1;
        }
        return 0;
      } catch (const std::runtime_error& e) {
        err << "rigview-cli render: " << e.what() << '\n';
        return 1;
      }
    }
    if (!pc_options.commands.empty() || !pc_options.drags.empty() || pc_options.report || pc_options.scan)
      throw UsageError("--do, --drag, --report and --scan work on the virtual PC, not on model files");
    D3DInit init;
    Image presented;
    try {
      make_device(init, {width, height, [&presented](const Image& f) { presented = f; }}, pc_options.opengl);
    } catch (const std::runtime_error& e) {
      err << "rigview-cli render: " << e.what() << '\n';
      return 1;
    }
    D3DUtil util(init);
    util.ApplyDefaultScene();
    Device& dev = *init.device();
    dev.SetRenderState(RenderState::Ambient, VirtualPc::kModelAmbient);
    util.set_texture_folder(std::filesystem::path(files.front()).parent_path().string());
    auto scene = NewChildFrame(nullptr);
    int failed = 0;
    for (const std::string& f : files) {
      auto frame = NewChildFrame(scene.get());
      if (!frame->InitFromFile(dev, f, nullptr, nullptr, &util)) {
        err << "rigview-cli render: cannot read model file '" << f << "'\n";
        ++failed;
      }
    }
    if (failed == static_cast<int>(files.size())) return 1;
    constexpr float kDegrees = 3.14159265f / 180;
    scene->AddRotation(1, 0, 1, 0, turn * kDegrees);  // turn about the vertical first, then tilt
    scene->AddRotation(1, 1, 0, 0, tilt * kDegrees);
    dev.BeginScene();
    util.ClearTarget(0xFF000000u | background);
    scene->Render(dev);
    dev.EndScene();
    util.PresentFrame();
    if (!save_png(presented, *png)) {
      err << "rigview-cli render: cannot write '" << *png << "'\n";
      return 1;
    }
    return 0;
  } catch (const UsageError& e) {
    err << "rigview-cli render: " << e.what() << '\n' << kUsage;
    return 2;
  }
}

}  // namespace rigview::cli
