/*
 * Runs the `fleet` subcommand. fleet_body checks the format and sets the flag options from the
 * current time and an optional --stale day count. It then reads every host in the folder, builds
 * one report and renders it to standard output or a file. When an HTML page is written to a file,
 * each host with a current snapshot also gets its own HTML report beside it. The exit status comes
 * from fleet::exit_status, is raised to 2 when any write fails, and run_fleet turns runtime errors
 * into 2 as well.
 */
#include "cli/fleet_command.h"

#include <ctime>

#include "cli/command.h"
#include "cmdline/args.h"
#include "fleet/report.h"
#include "snapshot/export.h"
#include "util/file_write.h"

namespace rigview::cli {
namespace {

const cmdline::CommandDef kCommand{
    .options = {"--format", "--out", "--stale", "--help", "--version"},
    .positional = cmdline::Check::Directory,
    .min_positional = 1,
    .max_positional = 1,
};

constexpr const char* kUsage =
    "usage: rigview-cli fleet DIR [--format text|html|json] [--out FILE] [--stale DAYS]\n"
    "Reads every host's snapshot in a folder (\"HOST.rigview.json\", the one it replaced as\n"
    "\"HOST.rigview.json.previous\", and the per-host result files an ad-hoc ansible run saves in a tree\n"
    "folder), then prints the flags and one row a host. Flagged are: parts changed since a host's previous\n"
    "scan; hosts sharing a machine identity, system UUID, disk or board serial; the odd one out among hosts\n"
    "of one board model; hosts Ansible could not scan; with --stale, scans older than DAYS days.\n"
    "The HTML page written with --out links each host to its own report, written beside it as HOST.html.\n"
    "Exits with 0 when nothing is flagged, 1 when something is, 2 on trouble.\n";

int fleet_body(const cmdline::Args& args, std::ostream& out, std::ostream& err) {
  // Without --format the format is "text"; an unknown name gives an empty optional and exit 2.
  const auto format = fleet::parse_format(args.value("--format").value_or("text"));
  if (!format) {
    err << "rigview-cli fleet: --format wants text, html or json\n";
    return 2;
  }
  fleet::FlagOptions options;
  // Seconds from time(), the "now" against which --stale ages are measured.
  options.now = static_cast<long long>(std::time(nullptr));
  if (const auto days = args.value("--stale")) options.stale_days = std::stoi(*days);
  const fleet::Report report = fleet::make_report(fleet::read_fleet(args.positional()[0]), options);
  const std::string target = args.value("--out").value_or("-");
  const std::string page = fleet::render(report, *format);
  // "-" is written straight to the output stream rather than through write_file.
  if (target == "-") {
    out << page << std::flush;
  } else if (const WriteResult written = write_file(target, page); !written.ok()) {
    err << "rigview-cli fleet: " << written.message() << '\n';
    return 2;
  }
  int status = fleet::exit_status(report);
  if (*format == fleet::Format::Html && target != "-") {
    // Each host's own report beside the page, as the page's links expect (no picture: a fleet's worth
    // of drawings would take longer than everything else together).
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    for (const fleet::Host& host : report.fleet.hosts) {
      // Hosts with no current snapshot have nothing to export and get no page.
      if (!host.current) continue;
      const auto written = write_file(folder / (host.name + ".html"),
                                      snapshot::export_document(*host.current, snapshot::ExportFormat::Html));
      // A failed host page is reported and marks the run as trouble (2), but the remaining hosts
      // are still written.
      if (!written.ok()) {
        err << "rigview-cli fleet: " << written.message() << '\n';
        status = 2;
      }
    }
  }
  return status;
}

}  // namespace

int run_fleet(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("fleet", argv, kCommand, kUsage, out, err, [&](const cmdline::Args& args) {
    try {
      return fleet_body(args, out, err);
    } catch (const std::runtime_error& e) {  // trouble, not a flag: 2 as diff gives
      err << "rigview-cli fleet: " << e.what() << '\n';
      return 2;
    }
  });
}

}  // namespace rigview::cli
