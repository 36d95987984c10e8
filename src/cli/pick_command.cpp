/*
 * Runs the `pick` subcommand. It builds the virtual PC exactly as `render` does from the shared
 * options, then clicks (press and release) at the given pixel. It prints the picked frame's name
 * and the part caption, plus the found device's name when the session's snapshot knows one.
 */
#include "cli/pick_command.h"

#include "cli/command.h"
#include "cli/pc_session.h"
#include "cmdline/checks.h"
#include "util/text.h"

namespace rigview::cli {
namespace {
constexpr const char* kUsage =
    "usage: rigview-cli pick X Y [--size WxH] [--report FILE | --snapshot FILE | --scan] [--do CMD]...\n"
    "                        [--drag X0,Y0,X1,Y1]...\n"
    "Clicks the mouse at pixel (X, Y) of the virtual PC's view and prints the frame and the part found\n"
    "there, one a line, and, when the part stands for a device the snapshot (or the scan) found, that\n"
    "device's name on a third line.\n";

const cmdline::CommandDef kCommand{
    .options = {"--size", "--device", "--report", "--snapshot", "--scan", "--do", "--drag", "--help",
                "--version"},
    .positional = cmdline::Check::Coordinate,
    .min_positional = 2,
    .max_positional = 2,
    .exclusive = {{"--report", "--scan"}, {"--report", "--snapshot"}, {"--snapshot", "--scan"}},
};
}  // namespace

int run_pick(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("pick", argv, kCommand, kUsage, out, err, [&](const cmdline::Args& args) {
    const PcOptions options = pc_options(args);
    // Dereferenced without checks; Check::Coordinate on the positionals has already validated
    // both.
    const float x = *cmdline::parse_coordinate(args.positional()[0]);
    const float y = *cmdline::parse_coordinate(args.positional()[1]);
    PcSession session(options);
    session.pc().view_press(kLeftButton, x, y);
    session.pc().view_release(x, y);
    out << session.pc().picked_part_name() << '\n' << session.pc().label1() << '\n';
    // The caption is the key found_device uses; when there is no snapshot or the caption is empty,
    // the third line is not printed.
    if (const auto device = session.found_device(session.pc().label1()))
      out << printable_text(*device) << '\n';
    return 0;
  });
}

}  // namespace rigview::cli
