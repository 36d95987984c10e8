/*
 * Reads sections in table order, each a label line, a count line and its instances' value lines,
 * into the shared SectionBuffer, then calls the handler for that section. Each failure is a thrown
 * ReadFailure, which read_report turns into the end of its result.
 */
#include "inventory/report_reader.h"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "inventory/count_value.h"
#include "util/file_read.h"
#include "util/text.h"

namespace rigview {
namespace {

// Ends the reading; carries the reason up to read_report.
struct ReadFailure {
  ReadEnd end;
};

// One trimmed line; LF ends a line and a CR before it belongs to the line end.
std::string next_line(std::istream& in) {
  std::string line;
  // Input that runs out anywhere, even between sections, ends the reading as EarlyEnd.
  if (!std::getline(in, line)) throw ReadFailure{ReadEnd::EarlyEnd};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return std::string(trim_spaces(line));
}

void read_instances(std::istream& in, const ReportSection& s, int n, SectionBuffer& b) {
  for (int i = 0; i < n; ++i) {
    std::string values[3];
    if (s.layout == SectionLayout::Grid) {
      // Grid values always land in row 1: the counter goes from 0 to 1 here and back to 0 below.
      ++b.row_index;
      for (int v = 0; v < s.lines; ++v) values[v] = next_line(in);
      const int k = b.last_instance;
      // Instances past stored_slots are still read, so the stream stays aligned, but they are not
      // kept; for example, PBattery's third instance (k = 2, two slots) is dropped.
      if (k < s.stored_slots) {
        b.value1[k][b.row_index] = std::move(values[0]);
        if (s.lines > 1) b.value2[k][b.row_index] = std::move(values[1]);
      }
      ++b.last_instance;
      b.row_index = 0;
    } else {
      ++b.row_index;
      const int r = b.row_index;
      // Rows start at 1, so the 256th instance reaches r = 256 and fails before its lines are
      // read.
      if (r >= SectionBuffer::kRows) throw ReadFailure{ReadEnd::ListRowOverflow};
      for (int v = 0; v < s.lines; ++v) values[v] = next_line(in);
      b.value1[0][r] = std::move(values[0]);
      if (s.lines > 1) b.value2[0][r] = std::move(values[1]);
      if (s.lines > 2) b.value3[r] = std::move(values[2]);
      ++b.last_instance;
    }
  }
}

}  // namespace

ReadResult read_report(std::istream& in, SectionBuffer& buffer, const SectionHandler& handler) {
  ReadResult result;
  try {
    for (const ReportSection& s : kReportSections) {
      buffer.row_index = 0;
      buffer.last_instance = 0;
      if (next_line(in) != s.label) continue;  // a mismatching label consumes only its own line
      const std::optional<std::int16_t> n = parse_count(next_line(in));
      if (!n) throw ReadFailure{ReadEnd::CountOverflow};
      read_instances(in, s, *n, buffer);
      // Undoes one count-up, so last_instance ends as instances minus 1: a count of 0 leaves -1.
      --buffer.last_instance;
      try {
        handler(s.id);
      } catch (const std::runtime_error&) {
        // Only std::runtime_error becomes BuilderFailed, and builders_called counts only handlers
        // that returned.
        throw ReadFailure{ReadEnd::BuilderFailed};
      }
      ++result.builders_called;
    }
  } catch (const ReadFailure& failure) {
    result.end = failure.end;
  }
  return result;
}

ReadResult read_report(const std::filesystem::path& report, SectionBuffer& buffer,
                       const SectionHandler& handler) {
  std::string text;
  if (const std::error_code ec = read_file(report, text, kMaxReportBytes, ReadKind::RegularOnly))
    return {ReadEnd::NoFile, 0, ec};
  std::istringstream in(std::move(text));
  return read_report(in, buffer, handler);
}

}  // namespace rigview
