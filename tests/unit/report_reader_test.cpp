// The report reader: both layouts, the stored-slot limits and every way a read ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "inventory/report_reader.h"
#include "report_fixture.h"
#include "scratch_folder.h"
#include "util/file_read.h"

namespace rigview::test {
namespace {

using S = SectionId;

struct Recorded {
  SectionId id;
  int last_instance;
};

struct Reader {
  std::unique_ptr<SectionBuffer> buf = std::make_unique<SectionBuffer>();
  std::vector<Recorded> calls;
  ReadResult result;

  ReadResult read(const std::string& text, SectionId throw_on = SectionId(-1)) {
    std::istringstream in(text);
    calls.clear();
    result = read_report(in, *buf, [&](SectionId id) {
      calls.push_back({id, buf->last_instance});
      if (id == throw_on) throw TreeError("duplicate");
    });
    return result;
  }
  int last_instance_of(SectionId id) const {
    for (const auto& c : calls)
      if (c.id == id) return c.last_instance;
    return -99;
  }
};

TEST(ReportReader, GridSectionStoresTenSlotsAndCountsAll) {
  Instances twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back({"v" + std::to_string(i), "w" + std::to_string(i)});
  Reader r;
  r.read(make_report({{S::Pci, twelve}}));
  EXPECT_EQ(r.result.end, ReadEnd::Completed);
  EXPECT_EQ(r.result.builders_called, 33);
  EXPECT_EQ(r.last_instance_of(S::Pci), 11);
  EXPECT_EQ(r.buf->value1[0][1], "v0");
  EXPECT_EQ(r.buf->value2[9][1], "w9");
  EXPECT_EQ(r.buf->value1[0][0], "") << "row 0 is never written";
  EXPECT_EQ(r.buf->value1[9][2], "");
}

TEST(ReportReader, StoredSlotLimitsOfCpuAndPBattery) {
  Reader r;
  r.buf->value1[5][1] = "older";
  r.read(make_report({{S::Cpu, {{"cpu0"}, {"cpu1"}}}}));
  EXPECT_EQ(r.last_instance_of(S::Cpu), 1);
  // Every processor package is held, as in any grid; the Wireless list written later does not touch slot 1.
  EXPECT_EQ(r.buf->value1[1][1], "cpu1");
  EXPECT_EQ(r.buf->value1[5][1], "older") << "a slot the section did not write keeps its text";

  r.read(make_report({{S::PBattery, {{"b0"}, {"b1"}, {"b2"}}}}));
  EXPECT_EQ(r.last_instance_of(S::PBattery), 2);
  EXPECT_EQ(r.buf->value1[0][1], "b0");
  EXPECT_EQ(r.buf->value1[1][1], "b1");
  EXPECT_EQ(r.buf->value1[2][1], "") << "third portable battery is counted, not stored";
}

TEST(ReportReader, ListSectionsFillRowsOfSlotZero) {
  Reader r;
  // Connectors is the last three-value section; nothing after it writes value3.
  r.read(make_report({{S::Connectors, {{"e1", "i1", "t1"}, {"e2", "i2", "t2"}, {"e3", "i3", "t3"}}}}));
  EXPECT_EQ(r.last_instance_of(S::Connectors), 2);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(r.buf->value2[0][row], "i" + std::to_string(row));
    EXPECT_EQ(r.buf->value3[row], "t" + std::to_string(row));
  }
  EXPECT_EQ(r.buf->value3[4], "");
}

TEST(ReportReader, ZeroCountCallsBuilderAndLeavesCells) {
  Reader r;
  r.buf->value1[0][1] = "kept";
  r.read(make_report({}));
  EXPECT_EQ(r.calls.size(), 33u);
  for (const auto& c : r.calls) EXPECT_EQ(c.last_instance, -1);
  EXPECT_EQ(r.buf->value1[0][1], "kept");
}

TEST(ReportReader, ValuesAndLabelsAreTrimmedOfBlanksOnly) {
  std::string report = make_report({{S::Baseboard, {{"  Board Co  "}}}});
  report.replace(0, 9, "Baseboard   ");  // trailing blanks after the label
  Reader r;
  r.read(report);
  EXPECT_EQ(r.calls.size(), 33u);
  EXPECT_EQ(r.buf->value1[0][1], "Board Co");

  r.read(make_report({{S::Baseboard, {{"\tTabbed"}}}}));
  EXPECT_EQ(r.buf->value1[0][1], "\tTabbed");
}

TEST(ReportReader, LabelInOtherCaseSkipsTheSectionOnly) {
  std::string report = make_report({});
  report.replace(report.find("Battery"), 7, "BATTERY");
  Reader r;
  r.read(report);
  // "BATTERY" mismatches; its count line "0" then mismatches BIOS; BIOS's own label line matches
  // nothing expected after it, and so on until a line equals the label expected then.
  ASSERT_FALSE(r.calls.empty());
  EXPECT_EQ(r.calls[0].id, S::Baseboard);
  for (const auto& c : r.calls) EXPECT_NE(c.id, S::Battery);
}

TEST(ReportReader, MissingFirstLineMismatchesOneLinePerSection) {
  // Without its first label the report starts with the baseboard count. Each expected label then
  // consumes exactly one line: "1" (Baseboard), "Board" (Battery), "Battery" (BIOS), "0" (Disk Drive),
  // "BIOS" (Fan), "0" (Heat pipe), "Disk Drive" (Infra red), "0" (Motherboard), "Fan" (Parallel),
  // "0" (PCI), "Heat pipe" (pcmcia), ... never in step again: no builder runs until the file ends.
  std::string report = make_report({{S::Baseboard, {{"Board"}}}});
  report.erase(0, report.find('\n') + 1);
  Reader r;
  r.read(report);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(r.result.end, ReadEnd::Completed) << "33 lines consumed, all mismatched";
}

TEST(ReportReader, ReadingRealignsWhenALineEqualsTheExpectedLabel) {
  // The baseboard section is replaced by one stray line: Baseboard is compared with it and skipped,
  // and the next line is the Battery label expected next, so every later section reads in step.
  const std::string full = make_report({{S::Battery, {{"UPS"}}}});
  const std::string report = "stray\r\n" + full.substr(full.find("Battery"));
  Reader r;
  r.read(report);
  ASSERT_EQ(r.calls.size(), 32u);
  EXPECT_EQ(r.calls[0].id, S::Battery);
  EXPECT_EQ(r.calls[0].last_instance, 0);
  EXPECT_EQ(r.result.end, ReadEnd::Completed);
}

TEST(ReportReader, FailuresEndTheReadAndKeepEarlierBuilders) {
  struct Case {
    const char* name;
    std::string report;
    ReadEnd end;
    int builders;
  };
  const std::string full = make_report({});
  const auto upto = [&](const char* label) { return full.substr(0, full.find(label)); };
  Instances rows256(256, {"x", "y", "z"});
  const Case cases[] = {
      {"empty file", "", ReadEnd::EarlyEnd, 0},
      {"ends after a label", upto("Fan") + "Fan\r\n", ReadEnd::EarlyEnd, 4},
      {"ends inside a section", upto("Disk Drive") + "Disk Drive\r\n2\r\nIDE\r\nDisk\r\n", ReadEnd::EarlyEnd,
       3},
      {"list past 255 rows", make_report({{S::Connectors, rows256}}), ReadEnd::ListRowOverflow, 29},
      {"count past 16 bits", upto("Fan") + "Fan\r\n40000\r\n", ReadEnd::CountOverflow, 4},
      {"no final empty line", full.substr(0, full.size() - 2), ReadEnd::Completed, 33},
  };
  for (const Case& c : cases) {
    Reader r;
    r.read(c.report);
    EXPECT_EQ(r.result.end, c.end) << c.name;
    EXPECT_EQ(static_cast<int>(r.calls.size()), c.builders) << c.name;
  }
}

TEST(ReportReader, ExactlyTwoHundredFiftyFiveListRowsFit) {
  Reader r;
  r.read(make_report({{S::Wireless, Instances(255, {"w"})}}));
  EXPECT_EQ(r.result.end, ReadEnd::Completed);
  EXPECT_EQ(r.last_instance_of(S::Wireless), 254);
  EXPECT_EQ(r.buf->value1[0][255], "w");
}

TEST(ReportReader, CountThatIsNotANumberReadsAsZero) {
  std::string report = make_report({});
  report.replace(report.find("Fan\r\n0"), 6, "Fan\r\nmany");
  Reader r;
  r.read(report);
  EXPECT_EQ(r.result.end, ReadEnd::Completed);
  EXPECT_EQ(r.last_instance_of(S::Fan), -1);
  // "many" was the count; the next line is Heat pipe's label, read in step.
  EXPECT_EQ(r.calls.size(), 33u);
}

TEST(ReportReader, BuilderFailureEndsTheRead) {
  Reader r;
  r.read(make_report({}), S::Fan);
  EXPECT_EQ(r.result.end, ReadEnd::BuilderFailed);
  EXPECT_EQ(r.calls.size(), 5u);
  EXPECT_EQ(r.result.builders_called, 4);
}

TEST(ReportReader, AcceptsBareLineFeeds) {
  std::string report = make_report({{S::Os, {{"Linux"}}}});
  std::erase(report, '\r');
  Reader r;
  r.read(report);
  EXPECT_EQ(r.calls.size(), 33u);
  EXPECT_EQ(r.last_instance_of(S::Os), 0);
}

// Only a regular file within the size cap is read: a FIFO would hang the reader, /dev/zero never ends.
TEST(ReportReader, WhatIsNotARegularFileOrIsTooLargeIsNotRead) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.path() / "fifo", huge = folder.path() / "huge";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(huge) << "Operating System\r\n";
  std::filesystem::resize_file(huge, kMaxReportBytes + 1);  // sparse: no disk used
  struct Case {
    std::filesystem::path file;
    std::error_code error;
  };
  const Case cases[] = {{fifo, not_a_regular_file()},
                        {"/dev/zero", not_a_regular_file()},
                        {huge, std::make_error_code(std::errc::file_too_large)},
                        {"/nonexistent/report", std::make_error_code(std::errc::no_such_file_or_directory)}};
  for (const Case& c : cases) {
    auto buf = std::make_unique<SectionBuffer>();
    int calls = 0;
    const auto result = read_report(c.file, *buf, [&](SectionId) { ++calls; });
    EXPECT_EQ(result.end, ReadEnd::NoFile) << c.file;
    EXPECT_EQ(result.error.message(), c.error.message()) << c.file;
    EXPECT_EQ(calls, 0);
  }
}

TEST(ReportReader, MissingFileCallsNoBuilder) {
  SectionBuffer buf;
  int calls = 0;
  const auto result =
      read_report(std::filesystem::path("/nonexistent/report"), buf, [&](SectionId) { ++calls; });
  EXPECT_EQ(result.end, ReadEnd::NoFile);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace rigview::test
