/*
 * Parses the sensors subcommand's options, then refreshes one sensors::Monitor once per pass and
 * renders its rows as a text table, CSV, JSON lines or Prometheus text. Each pass either replaces
 * the --out file whole or writes to the output stream. On a terminal the text table is redrawn in
 * place; otherwise later text and Prometheus passes are set apart by a blank line. The clock, the
 * wait and the terminal test all come from a SensorsLoop, so run_sensors never sleeps or reads a
 * clock itself; system_sensors_loop fills one with this process's own.
 */
#include "cli/sensors_command.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

#include "cli/command.h"
#include "cmdline/args.h"
#include "cmdline/checks.h"
#include "sensors/monitor.h"
#include "sensors/output.h"
#include "util/file_write.h"

namespace rigview::cli {
namespace {

// Because formats is not empty, Args matches --format against these four names instead of running
// the generic Format check.
const cmdline::CommandDef kCommand{
    .options = {"--sysroot", "--watch", "--count", "--format", "--out", "--help", "--version"},
    .formats = {"text", "csv", "json", "prometheus"},
};

constexpr const char* kUsage =
    "usage: rigview-cli sensors [--sysroot DIR] [--watch SECONDS] [--count N]\n"
    "                          [--format text|csv|json|prometheus] [--out PATH]\n"
    "Reads every sensor of this machine (or of a recorded system tree): temperatures, fans, voltages,\n"
    "currents, power, clocks and batteries, each with the part it belongs to, its minimum, maximum and\n"
    "average since start, and its limits.\n"
    "--watch reads again every SECONDS, --count times (default: once; with --watch, until interrupted);\n"
    "--count alone refreshes every second. On a terminal the text table is redrawn in place.\n"
    "csv and json (one document a line) are for logs; prometheus is the text format of a node\n"
    "exporter's textfile collector. --out replaces PATH with each refresh's readings, written whole.\n";

// The ANSI sequence that homes the cursor and clears the screen, for redrawing the table in place.
constexpr const char* kRedraw = "\033[H\033[2J";

// Renders one refresh. Only CSV uses with_header, and only CSV and JSON carry the time; text and
// Prometheus ignore it.
std::string document(sensors::Format format, const std::vector<sensors::Row>& rows, const std::string& time,
                     bool with_header) {
  switch (format) {
    case sensors::Format::Text:
      return sensors::text_table(rows);
    case sensors::Format::Csv:
      return (with_header ? sensors::csv_header() : "") + sensors::csv_rows(rows, time);
    case sensors::Format::Json:
      return sensors::json_line(rows, time);
    case sensors::Format::Prometheus:
      return sensors::prometheus_text(rows);
  }
  // Reached only when format holds a value outside the four enumerators.
  return {};
}

// The seconds come from strftime in UTC, and the milliseconds are the epoch milliseconds modulo
// 1000. An instant 1234567 ms after the epoch gives a seconds part ending in :20 and the fraction
// ".567Z".
std::string utc_now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // gmtime_r fills this local tm instead of a shared static one.
  gmtime_r(&t, &tm);
  char text[40];
  // n is 0 if the text did not fit; the 19 characters of this pattern fit easily in 40 bytes.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  char fraction[8];
  // ms is 0 to 999, so ".%03dZ" needs at most 6 characters plus the terminator.
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(ms));
  return std::string(text, n) + fraction;
}

}  // namespace

// The steady clock is monotonic, so intervals measured with it do not jump when the wall clock is
// set. The terminal test runs once, when the loop is made.
SensorsLoop system_sensors_loop() {
  return {
      .seconds =
          [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
          },
      .time = utc_now,
      .wait = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); },
      .terminal = isatty(STDOUT_FILENO) == 1,
  };
}

int run_sensors(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
                const SensorsLoop& loop) {
  return run_command("sensors", argv, kCommand, kUsage, out, err, [&](const cmdline::Args& args) {
    const auto format = sensors::parse_format(args.value("--format").value_or("text")).value();
    const auto watch = args.value("--watch");
    // Args has already refused any --watch or --count that parse_seconds or parse_count rejects,
    // so these value() calls find a value.
    const double interval = watch ? cmdline::parse_seconds(*watch).value() : 1.0;
    // --count wins; --watch alone runs LLONG_MAX passes, which is in effect until interrupted;
    // neither gives one pass. For example, --count 3 alone reads three times with two one-second
    // waits.
    const long long count = args.value("--count") ? cmdline::parse_count(*args.value("--count")).value()
                            : watch               ? std::numeric_limits<long long>::max()
                                                  : 1;
    const auto path = args.value("--out");
    const std::string root = args.value("--sysroot").value_or("/");

    sensors::Monitor monitor(root);
    for (long long i = 0; i < count; ++i) {
      // The wait comes only between passes, so a single read returns without sleeping.
      if (i > 0) loop.wait(interval);
      monitor.refresh(loop.seconds());
      // The warning is given once, on the first pass, so a watch does not repeat it; the run still
      // goes on and prints what the empty rows render to.
      if (i == 0 && monitor.rows().empty())
        err << "rigview-cli sensors: no sensors found under " << root << '\n';
      const std::string time = loop.time();
      // The header flag is always true here because each file holds a single refresh.
      if (path) {
        // Each refresh replaces the file whole, so a collector never reads half of one.
        if (const WriteResult written = write_file(*path, document(format, monitor.rows(), time, true));
            !written.ok()) {
          err << "rigview-cli sensors: " << written.message() << '\n';
          return 1;
        }
        // With --out nothing is written to standard output.
        continue;
      }
      // On a terminal the text table clears and homes the screen before every pass, the first
      // included. CSV rows and JSON lines need no separator, and the CSV header goes only before
      // the first pass.
      if (format == sensors::Format::Text && loop.terminal)
        out << kRedraw;
      else if (i > 0 && (format == sensors::Format::Text || format == sensors::Format::Prometheus))
        out << '\n';
      out << document(format, monitor.rows(), time, i == 0) << std::flush;
      // The flush above makes a failed write show in the stream's state now, so a closed pipe ends
      // the loop with 1 instead of reading on until the count runs out.
      if (!out) {
        err << "rigview-cli sensors: cannot write the readings to standard output\n";
        return 1;
      }
    }
    return 0;
  });
}

}  // namespace rigview::cli
