/*
 * Runs the `scan` subcommand. It chooses a data provider: a fixture file, an administrator reader
 * (--privileged), or the Linux reader on --sysroot or "/". It runs every collector while
 * TerminalProgress draws a one-line bar on a terminal. It then captures a snapshot naming the
 * scanned host and stores the report and the snapshot together. By default the snapshot goes
 * beside the report, or in the program folder when the report is not a regular file. With no
 * --out, a refusal from own_folder_refusal for the report's folder stops the store, and the
 * command exits 1.
 */
#include "cli/scan_command.h"

#include <unistd.h>

#include <memory>

#include "cli/command.h"
#include "cmdline/args.h"
#include "scan/linux/linux_provider.h"
#include "scan/privileged/admin_read.h"
#include "scan/repwmi.h"
#include "scan/wmi/fixture_provider.h"
#include "snapshot/store.h"
#include "util/program_folder.h"

namespace rigview::cli {
namespace {

const cmdline::CommandDef kCommand{
    .options = {"--sysroot", "--fixture", "--privileged", "--namespace", "--out", "--snapshot-out", "--host",
                "--help", "--version"},
    .exclusive = {{"--sysroot", "--fixture"}, {"--privileged", "--sysroot"}, {"--privileged", "--fixture"}},
};

constexpr const char* kUsage =
    "usage: rigview-cli scan [--sysroot DIR | --fixture FILE.json | --privileged] [--namespace NS] [--out "
    "PATH]\n"
    "                       [--snapshot-out PATH] [--host NAME]\n"
    "Scans this machine (or a recorded system tree, or a fixture file) and writes the report file and\n"
    "the snapshot (every instance with all its properties, JSON).\n"
    "The snapshot names the scanned computer: NAME, else the fixture's or recorded tree's own name.\n"
    "--privileged asks for administrator rights (pkexec) to read the firmware's hardware table.\n"
    "The default output is the file \"report\" in the program folder, the snapshot "
    "\"snapshot.rigview.json\"\n"
    "beside it; the snapshot it replaces is kept as \"previous.rigview.json\".\n";

// A one-line progress bar on a terminal; silence otherwise.
class TerminalProgress : public ScanObserver {
 public:
  // The bar is drawn only when standard error is a terminal; when it is piped or redirected,
  // nothing is drawn.
  explicit TerminalProgress(std::ostream& err) : err_(err), tty_(isatty(STDERR_FILENO) == 1) {}
  void status(std::string_view text) override {
    status_ = text;
    draw();
  }
  void progress(int twips) override {
    twips_ = twips;
    draw();
  }
  void finish() {
    // Clears the bar's line so that later messages start on a clean line.
    if (tty_) err_ << "\r\033[K" << std::flush;
  }

 private:
  void draw() {
    if (!tty_) return;
    constexpr int kWidth = 30;
    // The filled share of a 30-character bar; for example, twips at half of kFullBar fills 15
    // characters.
    const int filled = twips_ * kWidth / kFullBar;
    // "\r\033[K" returns to the start of the line and clears it, so each redraw overwrites the
    // last.
    err_ << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << status_
         << std::flush;
  }
  std::ostream& err_;
  bool tty_;
  int twips_ = 0;
  std::string status_;
};

// The snapshot goes beside a report file; a report sent to standard output (by any name) or to a
// device leaves it in the program folder.
std::filesystem::path snapshot_folder(const std::filesystem::path& report) {
  std::error_code ec;
  const auto status = std::filesystem::status(report, ec);
  // "-", a name descriptor_name recognizes (a result of 0 or more), or an existing non-regular
  // file such as a device all send the snapshot to the program folder.
  if (report == "-" || descriptor_name(report) >= 0 ||
      (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)))
    return program_folder(FileKind::State);
  // A bare name such as "report" has an empty parent, so the snapshot goes in ".".
  return report.parent_path().empty() ? std::filesystem::path(".") : report.parent_path();
}

}  // namespace

int run_scan(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("scan", argv, kCommand, kUsage, out, err, [&](const cmdline::Args& args) {
    const auto sysroot = args.value("--sysroot");
    const auto fixture = args.value("--fixture");
    const bool privileged = args.flag("--privileged");

    std::unique_ptr<wmi::Provider> provider;
    if (fixture) {
      try {
        provider = std::make_unique<wmi::FixtureProvider>(wmi::FixtureProvider::from_file(*fixture));
      } catch (const wmi::FixtureError& e) {
        err << "rigview-cli scan: fixture '" << *fixture << "': " << e.what() << '\n';
        return 1;
      }
    } else {
      if (privileged) {
        std::string warning;
        provider = make_admin_provider(warning);
        // A warning from the administrator provider is printed, but the scan goes on with whatever
        // provider came back.
        if (!warning.empty()) err << "rigview-cli scan: " << warning << '\n';
      } else {
        provider = std::make_unique<LinuxProvider>(sysroot ? std::filesystem::path(*sysroot) : "/");
      }
    }

    WmiConnection connection;
    if (auto ns = args.value("--namespace")) connection.name_space = *ns;
    const std::filesystem::path report = args.value("--out") ? std::filesystem::path(*args.value("--out"))
                                                             : program_folder(FileKind::State) / "report";

    TerminalProgress progress(err);
    ReportScanner scanner(*provider, connection, progress);
    // The bar is cleared right after collection, before capture or any error message is written.
    scanner.run_collectors();
    progress.finish();
    const std::filesystem::path snapshot_path = args.value("--snapshot-out")
                                                    ? std::filesystem::path(*args.value("--snapshot-out"))
                                                    : snapshot_folder(report) / snapshot::kSnapshotFile;
    // The snapshot's host name comes from --host when given; otherwise scanned_host chooses it
    // from the scanner and the local host.
    const snapshot::Snapshot snap = snapshot::capture(
        scanner, *provider, snapshot::scanned_host(scanner, read_local_host(), args.value("--host")));
    // The program's own folder, unless the user named the files.
    snapshot::StoreResult stored;
    // The refusal applies only to the default location; a report path named with --out is always
    // stored.
    if (const std::error_code refused = own_folder_refusal(report.parent_path());
        refused && !args.value("--out"))
      stored.written = {report, refused};
    else
      stored = snapshot::store_scan(scanner.report_file_text(), snap, {report, snapshot_path});
    if (!stored.written.ok()) {
      err << "rigview-cli scan: " << stored.written.message() << '\n';
      return 1;
    }
    return 0;
  });
}

}  // namespace rigview::cli
