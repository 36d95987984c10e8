#include "cli/pick_command.h"

#include <charconv>

#include "cli/args.h"
#include "cli/pc_session.h"

namespace rigview::cli {
namespace {
constexpr const char* kUsage =
    "usage: rigview-cli pick X Y [--size WxH] [--report FILE | --scan] [--do CMD]... [--drag "
    "X0,Y0,X1,Y1]...\n"
    "Presses the mouse at pixel (X, Y) of the virtual PC's view and prints the frame and part found there.\n";

bool parse_float(const std::string& s, float& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

int run_pick(const std::vector<std::string>& all_args, std::ostream& out, std::ostream& err) {
  try {
    std::vector<std::string> argv = all_args;
    PcOptions options = parse_pc_options(argv);
    std::vector<std::string> positional, rest;
    for (std::size_t i = 0; i < argv.size(); ++i) {
      if (argv[i] == "--size" && i + 1 < argv.size()) {
        rest.push_back(argv[i]);
        rest.push_back(argv[++i]);
      } else if (argv[i].rfind("--", 0) == 0) {
        rest.push_back(argv[i]);
      } else {
        positional.push_back(argv[i]);
      }
    }
    const Args args(rest, {{"--size"}, {"--help"}});
    if (args.flag("--help")) {
      out << kUsage;
      return 0;
    }
    float x = 0, y = 0;
    if (positional.size() != 2 || !parse_float(positional[0], x) || !parse_float(positional[1], y))
      throw UsageError("give the pixel as two numbers: X Y");
    if (auto size = args.value("--size")) {
      const auto cross = size->find('x');
      if (cross == std::string::npos) throw UsageError("--size wants WIDTHxHEIGHT");
      options.width = std::stoi(size->substr(0, cross));
      options.height = std::stoi(size->substr(cross + 1));
    }
    PcSession session(options);
    session.pc().view_press(kLeftButton, x, y);
    session.pc().view_release();
    out << session.pc().picked_part_name() << '\n' << session.pc().label1() << '\n';
    return 0;
  } catch (const UsageError& e) {
    err << "rigview-cli pick: " << e.what() << '\n' << kUsage;
    return 2;
  } catch (const std::exception& e) {
    err << "rigview-cli pick: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace rigview::cli
