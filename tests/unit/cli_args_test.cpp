// The command line of rigview-cli: every bad argument is a usage error naming it, exit status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "cli/export_command.h"
#include "cli/pick_command.h"
#include "cli/render_command.h"
#include "cli/scan_command.h"
#include "cli/tree_command.h"
#include "cmdline/checks.h"
#include "scratch_folder.h"
#include "util/version.h"

namespace rigview::cli {
namespace {

// The test data folder handed in by the build; the cases below use it both as a folder where a
// file is wanted and as the parent of desktop.report.
const std::string kData = RIGVIEW_TEST_DATA;

using Runner = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// One wrong command line: the subcommand, its arguments, and the text that stderr must begin with
// after the command prefix; that text is only a prefix, so it may stop short of the full line.
struct BadCase {
  const char* command;
  std::vector<std::string> args;
  std::string message;  // what stderr's first line says after "rigview-cli COMMAND: "
};

// Maps a subcommand name to its entry point; every name not listed, pick included, reaches
// run_pick, so each case's command must be spelled as here.
Runner runner(const std::string& command) {
  if (command == "tree") return run_tree;
  if (command == "scan") return run_scan;
  if (command == "render") return run_render;
  if (command == "diff") return run_diff;
  if (command == "export") return run_export;
  return run_pick;
}

// Every case must end with exit status 2, stderr starting with the prefixed message and somewhere
// holding that command's usage line, and nothing on stdout.
TEST(CliArgs, EveryBadArgumentIsAUsageErrorNamingIt) {
  const std::string report = kData + "/desktop.report";
  // A FIFO would wait for a writer forever and /dev/zero never ends: neither is read.
  const test::TempFolder folder;
  // The FIFO sits in the scratch folder; ASSERT stops the test if it cannot be made, since the
  // FIFO cases would otherwise test a missing file instead.
  const std::string fifo = (folder.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The order of the checks shows in the cases: with --fixture 'a' and --sysroot 'b' the missing
  // fixture is reported before the two options' exclusion, and pick rejects --view as unknown
  // rather than as a bad value.
  const std::vector<BadCase> cases = {
      {"render", {"--out", "x.png", "--drag", "nan,1,2,3"}, "--drag 'nan,1,2,3': wants X0,Y0,X1,Y1"},
      {"render", {"--out", "x.png", "--drag", "1e30,1,2,3"}, "--drag '1e30,1,2,3': wants X0,Y0,X1,Y1"},
      {"render", {"--out", "x.png", "--drag", "1,2,3,4,middle"}, "--drag '1,2,3,4,middle'"},
      {"render", {"--out", "x.png", "--report", "/nonexistent/r"}, "--report '/nonexistent/r': No such file"},
      {"render", {"--out", "x.png", "--report", kData}, "--report '" + kData + "': Is a directory"},
      {"render", {"--out", "x.png", "--size", "0x10"}, "--size '0x10': wants WIDTHxHEIGHT"},
      {"render", {"--out", "x.png", "--size", "20000x10"}, "--size '20000x10'"},
      {"render", {"--out", "x.png", "--background", "0xGG"}, "--background '0xGG': wants a colour"},
      {"render", {"--out", "x.png", "--view", "inf,0"}, "--view 'inf,0': wants front"},
      {"render", {"--out", "x.png", "--device", "vulkan"}, "--device 'vulkan': wants reference or opengl"},
      {"render", {"--out", "x.png", "--do", "fly"}, "--do 'fly': wants one of in, out"},
      {"render", {"--out", "", "--scan"}, "--out '': wants a value"},
      {"render", {"--out", "x.png", "/nonexistent.x"}, "'/nonexistent.x': No such file or directory"},
      {"render", {"--out", "x.png", "--report", report, "--scan"}, "--report and --scan exclude each other"},
      {"render", {"--scan"}, "option --out is required"},
      {"render", {"--out", "x.png", "--report", report, "--report", report}, "option --report given twice"},
      {"pick", {"1", "2", "--size", "abcxdef"}, "--size 'abcxdef': wants WIDTHxHEIGHT"},
      {"pick", {"1", "nan"}, "'nan': wants a pixel coordinate"},
      {"pick", {"1"}, "wants 2 arguments"},
      {"pick", {"1", "2", "3"}, "unexpected argument '3'"},
      {"pick", {"1", "2", "--report", kData}, "--report '" + kData + "': Is a directory"},
      {"pick", {"1", "2", "--report", "/nonexistent/r"}, "--report '/nonexistent/r': No such file"},
      {"pick", {"1", "2", "--view", "front"}, "unknown option --view"},
      {"scan", {"--sysroot", "/nonexistent"}, "--sysroot '/nonexistent': No such file or directory"},
      {"scan", {"--sysroot", report}, "--sysroot '" + report + "': Not a directory"},
      {"scan", {"--fixture", kData}, "--fixture '" + kData + "': Is a directory"},
      {"scan", {"--fixture", "a", "--sysroot", "b"}, "--fixture 'a': No such file"},
      {"scan", {"--fixture", report, "--sysroot", kData}, "--sysroot and --fixture exclude each other"},
      {"scan", {"--namespace="}, "--namespace '': wants a value"},
      {"scan", {"--out"}, "option --out needs a value"},
      {"scan", {"-x"}, "unknown option -x"},
      {"tree", {"--report", kData}, "--report '" + kData + "': Is a directory"},
      {"tree", {"--report", ""}, "--report '': wants a file name"},
      {"tree", {"--json=yes", "--report", report}, "option --json takes no value"},
      {"tree", {}, "option --report is required"},
      {"tree", {"--report", fifo}, "--report '" + fifo + "': Not a regular file"},
      {"tree", {"--report", "/dev/zero"}, "--report '/dev/zero': Not a regular file"},
      {"render", {"--out", "x.png", fifo}, "'" + fifo + "': Not a regular file"},
      {"scan", {"--fixture", fifo}, "--fixture '" + fifo + "': Not a regular file"},
      {"diff", {fifo, report}, "'" + fifo + "': Not a regular file"},
      {"diff", {report, "/dev/zero"}, "'/dev/zero': Not a regular file"},
      {"export", {"--format", "text", "--snapshot", fifo}, "--snapshot '" + fifo + "': Not a regular file"},
  };
  for (const BadCase& c : cases) {
    std::ostringstream out, err;
    const int code = runner(c.command)(c.args, out, err);
    const std::string prefix = std::string("rigview-cli ") + c.command + ": ";
    EXPECT_EQ(code, 2) << c.message;
    // rfind with start position 0 can only match at index 0, so this is a starts-with test on
    // stderr.
    EXPECT_EQ(err.str().rfind(prefix + c.message, 0), 0u) << err.str();
    // The usage text may come anywhere after the message line.
    EXPECT_NE(err.str().find("usage: rigview-cli " + std::string(c.command)), std::string::npos) << c.message;
    EXPECT_EQ(out.str(), "") << c.message;
  }
}

// Only four subcommands are asked here; --version prints the program name and kVersion on stdout
// and exits 0.
TEST(CliArgs, VersionOfEveryCommand) {
  for (const char* command : {"tree", "scan", "render", "pick"}) {
    std::ostringstream out, err;
    EXPECT_EQ(runner(command)({"--version"}, out, err), 0);
    EXPECT_EQ(out.str(), std::string("rigview-cli ") + kVersion + "\n") << command;
  }
}

// The parsers return something that tests as a bool and can be dereferenced, empty for any
// rejected text.
TEST(CmdlineChecks, ValuesAndTheirLimits) {
  EXPECT_EQ(cmdline::parse_size("941x642")->width, 941);
  EXPECT_EQ(cmdline::parse_size("941x642")->height, 642);
  // Both sides must be positive plain integers joined by one x with no blanks; a width of 16385 is
  // already too wide.
  for (const char* bad : {"", "x", "1x", "x1", "1x1x1", "-1x5", "abcxdef", "16385x1", "1 x1", "0x0"})
    EXPECT_FALSE(cmdline::parse_size(bad)) << bad;
  // A colour takes a # or 0x prefix in either case and at most six hex digits; seven digits, a
  // name or a sign are rejected.
  EXPECT_EQ(*cmdline::parse_colour("#336699"), 0x336699u);
  EXPECT_EQ(*cmdline::parse_colour("0XfFfFfF"), 0xFFFFFFu);
  for (const char* bad : {"", "0x", "#1234567", "red", "-1"}) EXPECT_FALSE(cmdline::parse_colour(bad)) << bad;
  // Four finite numbers, exponents allowed so that 1e3 gives 1000, then an optional button word.
  const auto drag = cmdline::parse_drag("-5,2.5,1e3,4,right");
  ASSERT_TRUE(drag);
  EXPECT_EQ(drag->x0, -5);
  EXPECT_EQ(drag->x1, 1000);
  EXPECT_TRUE(drag->right_button);
  // Rejected: a count other than four numbers, infinities and NaNs, 1000001 as beyond the allowed
  // range, an empty field, and a trailing comma.
  for (const char* bad :
       {"1,2,3", "1,2,3,4,5", "1,2,3,inf", "1,2,3,-nan", "1,2,3,1000001", "1,,3,4", "1,2,3,4,"})
    EXPECT_FALSE(cmdline::parse_drag(bad)) << bad;
  // A named view sets fixed angles, here a turn of -50; with two numbers the first goes into tilt.
  EXPECT_EQ(cmdline::parse_view("side")->turn, -50);
  EXPECT_EQ(cmdline::parse_view("-10,90")->tilt, -10);
  // Unknown names, one or three numbers, NaN and 1e9 are all refused.
  for (const char* bad : {"top", "1", "1,2,3", "nan,1", "1,1e9"})
    EXPECT_FALSE(cmdline::parse_view(bad)) << bad;
}

}  // namespace
}  // namespace rigview::cli
