// The Linux provider on recorded machines, the SMBIOS decoder, and a scan of this machine.
#include <gtest/gtest.h>

#include <fstream>

#include "scan/linux/linux_provider.h"
#include "scan/linux/smbios.h"
#include "scan/linux/sysroot.h"
#include "scan_fixture.h"
#include "util/text.h"

namespace rigview::test {
namespace {

const std::string kSysroots = std::string(RIGVIEW_TEST_DATA) + "/sysroots/";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string scan_root(const std::string& root) {
  LinuxProvider provider(root);
  ScanObserver quiet;
  ReportScanner scanner(provider, {}, quiet);
  scanner.scan_pc("/nonexistent-dir/report");
  return scanner.report_text() + "\r\n";
}

// desktop: raw SMBIOS, libata and NVMe disks, a four-slot card reader, USB input, hwmon, Wi-Fi.
// laptop: no raw table (udev memory data instead), i8042 input, batteries, an APU.
// vm: almost nothing and no DMI. container: unreadable and broken attributes.
TEST(LinuxProvider, RecordedMachinesGiveTheirReports) {
  for (const char* machine : {"desktop", "laptop", "vm", "container"}) {
    const std::string expected = slurp(kSysroots + machine + ".report");
    ASSERT_FALSE(expected.empty()) << machine;
    EXPECT_EQ(scan_root(kSysroots + machine), expected) << machine;
  }
}

TEST(LinuxProvider, RecordedDesktopDetails) {
  LinuxProvider p(kSysroots + "desktop");
  const auto disks = p.instances("root\\cimv2", "win32_diskdrive");
  ASSERT_EQ(disks.size(), 6u) << "nvme0n1, sda, four reader LUNs; no loop or optical device";
  EXPECT_EQ(as_text(disks[1].get("Model")), "ST2000DM008-2FR102") << "the full ATA model from udev";
  EXPECT_EQ(as_text(disks[2].get("Model")), "Generic- SD/MMC USB Device");
  const auto hubs = p.instances("root\\cimv2", "Win32_USBHub");
  EXPECT_EQ(hubs.size(), 2u) << "one root hub per controller, and the external hub";
  EXPECT_TRUE(p.instances("root\\other", "Win32_USBHub").empty());
  EXPECT_TRUE(p.instances("root\\cimv2", "Win32_Nothing").empty());
}

TEST(Smbios, DecodesStructuresAndStopsSafely) {
  // type 2 (length 8) with strings "Maker", "Board"; type 3 without strings; end of table.
  std::vector<std::uint8_t> t = {2, 8,   1,   0,   1,   2,   0, 9, 'M', 'a', 'k', 'e', 'r', ' ',
                                 0, 'B', 'o', 'a', 'r', 'd', 0, 0, 3,   6,   2,   0,   1,   0x83,
                                 0, 0,   127, 4,   3,   0,   0, 0, 2,   4,   9,   9,   0,   0};
  const auto s = parse_smbios(t);
  ASSERT_EQ(s.size(), 2u) << "nothing after the end-of-table structure";
  EXPECT_EQ(s[0].string(4), "Maker") << "trailing blanks trimmed";
  EXPECT_EQ(s[0].string(5), "Board");
  EXPECT_EQ(s[0].string(6), std::nullopt) << "index 0";
  EXPECT_EQ(s[0].string(7), std::nullopt) << "dangling index 9";
  EXPECT_EQ(s[0].string(40), std::nullopt) << "past the formatted area";
  EXPECT_EQ(s[1].byte(5), 0x83);
  EXPECT_EQ(s[1].handle, 2);
  EXPECT_EQ(s[1].string(4), std::nullopt) << "a structure without strings";

  const std::vector<std::uint8_t> short_length = {2, 3, 0, 0, 0, 0};
  EXPECT_TRUE(parse_smbios(short_length).empty());
  const std::vector<std::uint8_t> past_end = {2, 40, 0, 0, 1, 2};
  EXPECT_TRUE(parse_smbios(past_end).empty());
  const std::vector<std::uint8_t> unterminated = {2, 5, 0, 0, 1, 'a', 'b'};
  EXPECT_TRUE(parse_smbios(unterminated).empty());
  const std::vector<std::uint8_t> control = {2, 5, 0, 0, 1, 'a', 7, 'b', 0, 0};
  EXPECT_EQ(parse_smbios(control).at(0).string(4), "a.b");
}

TEST(SysRoot, LinksOutOfTheTreeAreNotFollowed) {
  const SysRoot root(kSysroots + "container");
  EXPECT_EQ(root.resolve("/sys/class/dmi/id/chassis_type"), std::nullopt);
  EXPECT_EQ(root.text("/sys/class/dmi/id/board_vendor"), std::nullopt) << "dangling link";
  EXPECT_EQ(root.text("/sys/class/dmi/id/bios_vendor"), std::nullopt) << "a directory";
  EXPECT_EQ(root.number("/sys/bus/pci/devices/0000:00:02.0/vendor", 16), std::nullopt);
}

// This machine, whatever it is: a well-formed report of valid text.
TEST(LinuxProvider, LiveScanIsWellFormed) {
  const std::string text = scan_root("/");
  for (const ReportSection& s : kReportSections) {
    const auto lines = section_lines(text, s.label);
    ASSERT_FALSE(lines.empty()) << s.label;
    EXPECT_NE(lines.front().front(), '<') << s.label << ": " << lines.front();
  }
  EXPECT_EQ(repair_utf8(text), text);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

}  // namespace
}  // namespace rigview::test
