// scan_pc and save_report: the collectors in section order, progress, and the report file.
#include <unistd.h>
#include <fstream>

#include "scan/collector_table.h"
#include "scan/repwmi.h"
#include "util/file_write.h"
#include "util/text.h"

namespace rigview {
namespace {

constexpr int kBarStep = 250;  // twips per collector; the last one fills the bar

}  // namespace

std::string report_line_text(std::string_view value) {
  std::string text = repair_utf8(value);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';  // a line break inside a value would shift the section
  return text;
}

void append_report_section(std::string& report, std::string_view label, int count,
                           const std::vector<std::string>& values) {
  const auto line = [&](std::string_view text) {
    report += report_line_text(text);
    report += kLineEnd;
  };
  line(label);
  line(std::to_string(count));
  for (const std::string& value : values) line(value);
}

std::string ReportScanner::report_text() const {
  std::string text;
  for (const SectionRecord& record : records_)
    append_report_section(text, section(record.section).label, record.count, record.values);
  return text;
}

WriteResult ReportScanner::scan_pc(const std::filesystem::path& report) {
  run_collectors();
  return save_report(report);
}

void ReportScanner::run_collectors() {
  records_.clear();
  current_value_.clear();
  int k = 0;
  for (const CollectorRow& row : kCollectors) {
    ++k;
    current_value_.clear();
    observer_.progress(k < kSectionCount ? kBarStep * k : kFullBar);
    run_collector(row);
    if (k >= kSectionCount - 1) observer_.yield();
  }
  observer_.status("Hardware data collected ");
}

std::string ReportScanner::report_file_text() const {
  return report_text() + std::string(kLineEnd);
}

WriteResult ReportScanner::save_report(const std::filesystem::path& report) const {
  return write_file(report, report_file_text());
}

}  // namespace rigview
