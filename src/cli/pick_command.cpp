#include "cli/pick_command.h"

#include "cli/pc_session.h"
#include "cmdline/checks.h"

namespace rigview::cli {
namespace {
constexpr const char* kUsage =
    "usage: rigview-cli pick X Y [--size WxH] [--report FILE | --scan] [--do CMD]... [--drag "
    "X0,Y0,X1,Y1]...\n"
    "Presses the mouse at pixel (X, Y) of the virtual PC's view and prints the frame and part found there.\n";

const cmdline::CommandDef kCommand{
    .options = {"--size", "--device", "--report", "--scan", "--do", "--drag", "--help", "--version"},
    .positional = cmdline::Check::Coordinate,
    .min_positional = 2,
    .max_positional = 2,
    .exclusive = {{"--report", "--scan"}},
};
}  // namespace

int run_pick(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  try {
    const cmdline::Args args(argv, kCommand);
    if (args.flag("--help")) {
      out << kUsage;
      return 0;
    }
    if (args.flag("--version")) {
      out << cmdline::version_line("rigview-cli") << '\n';
      return 0;
    }
    const PcOptions options = pc_options(args);
    const float x = *cmdline::parse_coordinate(args.positional()[0]);
    const float y = *cmdline::parse_coordinate(args.positional()[1]);
    PcSession session(options);
    session.pc().view_press(kLeftButton, x, y);
    session.pc().view_release();
    out << session.pc().picked_part_name() << '\n' << session.pc().label1() << '\n';
    return 0;
  } catch (const cmdline::UsageError& e) {
    err << "rigview-cli pick: " << e.what() << '\n' << kUsage;
    return 2;
  } catch (const std::exception& e) {
    err << "rigview-cli pick: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace rigview::cli
