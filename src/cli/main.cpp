// rigview-cli: Rigview's headless front end.
#include <iostream>
#include <string>
#include <vector>

#include "cli/export_command.h"
#include "cli/fleet_command.h"
#include "cli/pick_command.h"
#include "cli/render_command.h"
#include "cli/scan_command.h"
#include "cli/sensors_command.h"
#include "cli/tree_command.h"
#include "cmdline/args.h"

namespace {
// Printed to standard error with status 2 when the command is missing or unknown, and to standard
// output with 0 when help is asked for.
constexpr const char* kUsage =
    "usage: rigview-cli <command> [options]\n"
    "\n"
    "commands:\n"
    "  diff    print what changed between two snapshots\n"
    "  export  write a snapshot as HTML, JSON or text\n"
    "  fleet   one table of many hosts' snapshots, with what differs flagged\n"
    "  render  draw the virtual PC (or model files) into a PNG\n"
    "  pick    name the part of the virtual PC under a pixel\n"
    "  scan    scan this machine and write the report file and the snapshot\n"
    "  sensors read temperatures, fans, voltages, power and clocks, once or refreshed\n"
    "  tree    print the hardware tree and lit model slots of a report file\n"
    "\n"
    "Run 'rigview-cli <command> --help' for a command's options, 'rigview-cli --version' for the version.\n";
}

int main(int argc, char** argv) {
  // Unties the C++ streams from C stdio, so output written through C's printf would no longer keep
  // its order relative to std::cout.
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  // argv[0] and the command name are dropped; each subcommand parses only its own options.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "diff") return rigview::cli::run_diff(args, std::cout, std::cerr);
  if (command == "export") return rigview::cli::run_export(args, std::cout, std::cerr);
  if (command == "fleet") return rigview::cli::run_fleet(args, std::cout, std::cerr);
  if (command == "pick") return rigview::cli::run_pick(args, std::cout, std::cerr);
  if (command == "render") return rigview::cli::run_render(args, std::cout, std::cerr);
  if (command == "scan") return rigview::cli::run_scan(args, std::cout, std::cerr);
  if (command == "sensors") return rigview::cli::run_sensors(args, std::cout, std::cerr);
  if (command == "tree") return rigview::cli::run_tree(args, std::cout, std::cerr);
  // Checked only as the first argument here; after a command name, --version is in each command's
  // own option table.
  if (command == "--version") {
    std::cout << rigview::cmdline::version_line("rigview-cli") << '\n';
    return 0;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  // An unknown command prints both the error and the full usage, and exits 2 like a missing one.
  std::cerr << "rigview-cli: unknown command '" << command << "'\n" << kUsage;
  return 2;
}
