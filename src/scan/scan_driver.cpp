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

WriteResult ReportScanner::scan_pc(const std::filesystem::path& report) {
  report_text_.clear();
  records_.clear();
  section_values_.clear();
  current_value_.clear();
  int k = 0;
  for (const CollectorRow& row : kCollectors) {
    ++k;
    section_values_.clear();
    current_value_.clear();
    observer_.progress(k < kSectionCount ? kBarStep * k : kFullBar);
    run_collector(row);
    if (k >= kSectionCount - 1) observer_.yield();
  }
  observer_.status("Hardware data collected ");
  return save_report(report);
}

WriteResult ReportScanner::save_report(const std::filesystem::path& report) const {
  return write_file(report, report_text_ + std::string(kLineEnd));
}

}  // namespace rigview
