#pragma once
// The scan: 33 collectors, each asking the query layer for one hardware class and appending one
// section to the report text; scan_pc runs them in order and save_report writes the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/report_sections.h"
#include "scan/scan_observer.h"
#include "scan/wmi/locator.h"
#include "scan/wmi/provider.h"
#include "util/file_write.h"

namespace rigview {

// Where the scan connects: the local machine as the current user, so server, user and password are
// empty for every build; the namespace is a setting.
struct WmiConnection {
  std::string server;
  std::string name_space = std::string(wmi::kDefaultNamespace);
  std::string user;
  std::string password;
};

struct CollectorRow;

// What one collector did: its section as written, and which of its class's instances it kept.
struct SectionRecord {
  SectionId section;
  std::string_view collector;
  std::string class_name;           // the class of its query; empty when switched off
  int count = 0;                    // the instance count the report states
  std::vector<std::string> values;  // the section's value lines, as written
  std::vector<std::size_t> kept;    // positions among the provider's instances of the class
};

class ReportScanner {
 public:
  ReportScanner(wmi::Provider& provider, WmiConnection connection, ScanObserver& observer)
      : provider_(provider), connection_(std::move(connection)), observer_(observer) {}

  // Runs every collector, then writes the report; the result says whether and why the write failed.
  WriteResult scan_pc(const std::filesystem::path& report);
  // Runs every collector and writes nothing: the caller stores the report with its snapshot.
  void run_collectors();
  // Writes report_file_text whole (see write_file; "-" is standard output).
  WriteResult save_report(const std::filesystem::path& report) const;

  // The sections written so far, from the records.
  std::string report_text() const;
  // The report file's content: report_text and one more line end.
  std::string report_file_text() const;
  // One record per collector run since scan_pc started, in report order.
  const std::vector<SectionRecord>& records() const { return records_; }
  const WmiConnection& connection() const { return connection_; }

  // Runs the collector of that name (a row of kCollectors) and appends its section; false when there
  // is no such collector.
  bool collect(std::string_view name);

  // The scanned computer's own name (Win32_ComputerSystem Name): a fixture's or a recorded tree's, not
  // the scanning machine's; none when the provider states none.
  std::optional<std::string> computer_name();

 private:
  void run_collector(const CollectorRow& row);
  // Connects and runs one query; none when the connection or the query fails.
  std::optional<wmi::SWbemObjectSet> query(std::string_view wql);
  void append(std::string_view value);
  void instance(const CollectorRow& row, const wmi::SWbemObject& object);

  wmi::Provider& provider_;
  WmiConnection connection_;
  ScanObserver& observer_;

  // Text state of the scan.
  std::vector<SectionRecord> records_;
  std::string current_value_;
  std::int16_t instance_count_ = 0;
  // Holders of the properties that do not share current_value; emptied when a collector starts.
  std::string holder2_, holder3_;
};

inline constexpr std::string_view kLineEnd = "\r\n";

// A value as it may stand on a report line: CR and LF become blanks, bytes that are not UTF-8 are repaired.
std::string report_line_text(std::string_view value);

// Appends one section to report text: its label, its instance count and its value lines, each as
// report_line_text makes it and ended by kLineEnd.
void append_report_section(std::string& report, std::string_view label, int count,
                           const std::vector<std::string>& values);

}  // namespace rigview
