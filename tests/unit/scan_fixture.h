#pragma once
// Test helpers for the scan: a scan of an inline fixture, and the lines of one section of its report.
#include <string>
#include <vector>

#include "scan/repwmi.h"
#include "scan/wmi/fixture_provider.h"

namespace rigview::test {

struct RecordingObserver : ScanObserver {
  std::vector<std::string> statuses;
  std::vector<int> bar;
  std::vector<std::size_t> yields_after_bar;  // how many bar steps had run at each yield
  void status(std::string_view t) override { statuses.emplace_back(t); }
  void progress(int twips) override { bar.push_back(twips); }
  void yield() override { yields_after_bar.push_back(bar.size()); }
};

// Lines of the report text, without their CR LF.
inline std::vector<std::string> report_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The count and value lines of the section with this label, assuming a well-formed report.
inline std::vector<std::string> section_lines(const std::string& report_text, std::string_view label) {
  const auto lines = report_lines(report_text);
  std::size_t i = 0;
  for (const ReportSection& s : kReportSections) {
    if (i + 1 >= lines.size() || lines[i] != s.label) return {"<malformed at " + std::string(s.label) + ">"};
    const int n = std::stoi(lines[i + 1]);
    const std::size_t next = i + 2 + static_cast<std::size_t>(n * s.lines);
    if (s.label == label)
      return {lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(next)};
    i = next;
  }
  return {"<no section>"};
}

inline std::string scan_text(const std::string& fixture_json, WmiConnection connection = {}) {
  auto provider = wmi::FixtureProvider::from_text(fixture_json);
  ScanObserver quiet;
  ReportScanner scanner(provider, std::move(connection), quiet);
  scanner.scan_pc("/nonexistent-dir/report");  // the text is what is checked here
  return scanner.report_text();
}

// {"namespaces": {"root\\cimv2": {<classes>}}}
inline std::string fixture(const std::string& classes) {
  return R"({"namespaces": {"root\\cimv2": {)" + classes + "}}}";
}

}  // namespace rigview::test
