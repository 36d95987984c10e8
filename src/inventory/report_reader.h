#pragma once
// Reads a report file back section by section into the section buffer and hands each section
// to its builders. Every failure ends the reading silently; what was built stays built.
#include <filesystem>
#include <functional>
#include <istream>
#include <system_error>

#include "inventory/report_sections.h"
#include "inventory/section_buffer.h"

namespace rigview {

// How a read ended. Only `Completed` read every section; the others are kept for tests and logs.
enum class ReadEnd {
  Completed,        // all 33 labels tried
  NoFile,           // the report could not be opened
  EarlyEnd,         // the file ended inside or before a section
  ListRowOverflow,  // a list section held a 256th instance
  CountOverflow,    // a count did not fit 16 bits
  BuilderFailed,    // a builder's tree operation failed
};

struct ReadResult {
  ReadEnd end = ReadEnd::Completed;
  int builders_called = 0;  // sections handed to their builders
  std::error_code error;    // NoFile: why the report could not be read
};

// The largest report read: far above any machine's, and the whole file is held in memory.
inline constexpr std::size_t kMaxReportBytes = 64u << 20;

// Called once per section whose label matched, after the buffer holds it. A std::runtime_error
// thrown from here (a failing tree operation) ends the reading like any other failure.
using SectionHandler = std::function<void(SectionId)>;

ReadResult read_report(std::istream& in, SectionBuffer& buffer, const SectionHandler& handler);
// A report file: only a regular file of at most kMaxReportBytes is read (a FIFO, a device or a larger
// file ends as NoFile, with the reason).
ReadResult read_report(const std::filesystem::path& report, SectionBuffer& buffer,
                       const SectionHandler& handler);

}  // namespace rigview
