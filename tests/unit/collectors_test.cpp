// The collectors' rules, each shown on a small fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scan_fixture.h"

namespace rigview::test {
namespace {

using Lines = std::vector<std::string>;

// One collector rule: the JSON instances of root\cimv2 classes, the report section to read back,
// and its expected lines.
struct CollectorCase {
  const char* name;
  std::string classes;  // fixture classes of root\cimv2
  const char* label;
  Lines lines;  // count line, then the value lines
};

// Each case runs a full scan over a fixture holding only its classes and compares one section's
// lines. The unreadable-value rule shows in the Fan case: null gives an empty first value, then B,
// then B again for the array and for the missing property, while the count 4 still counts every
// instance. In the connectors case the second instance lacks its internal designator and port
// type, so I1 and 29 repeat.
TEST(Collectors, RulesOfEachCollector) {
  // Disk drives: nine instances give six, since E is removable USB, F spells its interface in
  // lower case and H is 1394; G and I, USB with an external or no media type, stay. Memory cards:
  // the kind is searched after the first character and the last match wins, so SD/MMC gives MMC,
  // and SD card, whose SD starts at the first character, falls back to USB; here usb in lower case
  // is accepted, models come upper-cased, and the IDE drive is dropped.
  const CollectorCase cases[] = {
      {"plain values in enumeration order",
       R"("Win32_Fan": [{"Description": "A"}, {"Description": "B"}])",
       "Fan",
       {"2", "A", "B"}},
      {"unreadable value repeats the previous instance's",
       R"("Win32_Fan": [{"Description": null}, {"Description": "B"}, {"Description": [1]}, {}])",
       "Fan",
       {"4", "", "B", "B", "B"}},
      {"integer and boolean text",
       R"("Win32_SystemSlot": [{"SlotDesignation": "PCI1", "CurrentUsage": 4}])",
       "PCI",
       {"1", "PCI1", "4"}},
      {"BIOS shares one holder: an unreadable manufacturer repeats the name",
       R"("Win32_Bios": [{"Name": "1.0"}])",
       "BIOS",
       {"1", "1.0", "1.0"}},
      {"connectors keep own holders for the second and third value",
       R"("Win32_PortConnector": [{"ExternalReferenceDesignator": "A", "InternalReferenceDesignator": "I1", "PortType": 29},
                                  {"ExternalReferenceDesignator": "B"}])",
       "Connectors",
       {"2", "A", "I1", "29", "B", "I1", "29"}},
      {"disks: IDE, SATA, NVMe and SCSI kept, USB hard disks too; card readers and others dropped",
       R"("Win32_DiskDrive": [{"InterfaceType": "IDE", "Model": "A"}, {"InterfaceType": "SCSI", "Model": "B"},
                              {"InterfaceType": "SATA", "Model": "C"}, {"InterfaceType": "NVMe", "Model": "D"},
                              {"InterfaceType": "USB", "Model": "E", "MediaType": "Removable Media"},
                              {"InterfaceType": "ide", "Model": "F"},
                              {"InterfaceType": "USB", "Model": "G", "MediaType": "External hard disk media"},
                              {"InterfaceType": "1394", "Model": "H", "MediaType": "Fixed hard disk media"},
                              {"InterfaceType": "USB", "Model": "I"}])",
       "Disk Drive",
       {"6", "IDE", "A", "SCSI", "B", "SATA", "C", "NVMe", "D", "USB", "G", "USB", "I"}},
      {"memory modules of form factor 0 are left out",
       R"("Win32_PhysicalMemory": [{"FormFactor": 8}, {"FormFactor": 0}, {"FormFactor": 12}])",
       "Memory",
       {"2", "8", "12"}},
      {"memory cards: the last matching kind after the first character wins",
       R"("Win32_DiskDrive": [{"InterfaceType": "USB", "Model": "Generic- SD/MMC USB Device"},
                              {"InterfaceType": "usb", "Model": "Generic- Compact Flash USB Device"},
                              {"InterfaceType": "USB", "Model": "SD card"},
                              {"InterfaceType": "USB", "Model": "x MS/MS-Pro"},
                              {"InterfaceType": "IDE", "Model": "Generic- SD"}])",
       "Memory cards",
       {"4", "MMC", "GENERIC- SD/MMC USB DEVICE", "FLASH", "GENERIC- COMPACT FLASH USB DEVICE", "USB",
        "SD CARD", "MS", "X MS/MS-PRO"}},
      {"memory cards: a USB hard disk is not one; an unreadable media type repeats the one before",
       R"("Win32_DiskDrive": [{"InterfaceType": "USB", "Model": "Samsung T7 USB Device",
                               "MediaType": "External hard disk media"},
                              {"InterfaceType": "USB", "Model": "Generic- SD/MMC", "MediaType": "Removable Media"},
                              {"InterfaceType": "USB", "Model": "Generic- MS"},
                              {"InterfaceType": "SCSI", "Model": "SD card", "MediaType": "Removable Media"}])",
       "Memory cards",
       {"2", "MMC", "GENERIC- SD/MMC", "MS", "GENERIC- MS"}},
      {"processors: every package, whatever the computer system states",
       R"("Win32_ComputerSystem": [{"NumberOfProcessors": 1}],
          "Win32_Processor": [{"Name": "CPU A"}, {"Name": "CPU B"}])",
       "CPU",
       {"2", "CPU A", "CPU B"}},
      {"processors: two packages of a dual-socket machine",
       R"("Win32_ComputerSystem": [{"NumberOfProcessors": 2}],
          "Win32_Processor": [{"Name": "Xeon A"}, {"Name": null}])",
       "CPU",
       {"2", "Xeon A", "Xeon A"}},
      {"processors: no computer system needed",
       R"("Win32_Processor": [{"Name": "CPU A"}])",
       "CPU",
       {"1", "CPU A"}},
      {"Ethernet: every maker's adapter once, Microsoft's virtual ones not",
       R"("Win32_NetworkAdapter": [
           {"AdapterType": "Ethernet 802.3", "Name": "Intel(R) I219-V", "Manufacturer": "Intel"},
           {"AdapterType": "Ethernet 802.3", "Name": "Intel virtual", "Manufacturer": "Microsoft"},
           {"AdapterType": "Ethernet 802.3", "Name": "AMD PCnet", "Manufacturer": "Microsoft"},
           {"AdapterType": "Ethernet 802.3", "Name": "Realtek GbE", "Manufacturer": "Realtek"},
           {"AdapterType": "Wireless", "Name": "Intel Wi-Fi", "Manufacturer": "Intel"},
           {"AdapterType": "Ethernet 802.3", "Name": "Intel AMD combo", "Manufacturer": "X"}])",
       "Ethernet",
       {"3", "Intel(R) I219-V", "Realtek GbE", "Intel AMD combo"}},
      {"wireless: lower case, any of the wireless words",
       R"("Win32_NetworkAdapterConfiguration": [{"Description": "Intel(R) WIRELESS WiFi Link"},
            {"Description": "Intel(R) Wi-Fi 6 AX200"}, {"Description": "Realtek 802.11ac"},
            {"Description": "Realtek PCIe GbE"}, {"Description": "TP-Link WLAN stick"}])",
       "Wireless",
       {"4", "intel(r) wireless wifi link", "intel(r) wi-fi 6 ax200", "realtek 802.11ac",
        "tp-link wlan stick"}},
      {"enclosure: the first chassis code's name, lock as True/False",
       R"("Win32_SystemEnclosure": [{"ChassisTypes": [10, 3], "LockPresent": true}])",
       "Enclosure",
       {"1", "Notebook", "True"}},
      {"enclosure: unknown code as its number",
       R"("Win32_SystemEnclosure": [{"ChassisTypes": [99], "LockPresent": false}])",
       "Enclosure",
       {"1", "99", "False"}},
      {"enclosure: an empty array leaves the shared holder as it was",
       R"("Win32_SystemEnclosure": [{"ChassisTypes": [3], "LockPresent": false}, {"ChassisTypes": [], "LockPresent": true}])",
       "Enclosure",
       {"2", "Desktop", "False", "False", "True"}},
      {"line breaks inside a value become blanks",
       R"("Win32_OperatingSystem": [{"Caption": "Linux\r\nRelease"}])",
       "OS",
       {"1", "Linux  Release"}},
      {"a class the namespace lacks has no instances", R"("Win32_Fan": [])", "Battery", {"0"}},
  };
  // In the second memory-card case Generic- MS has no media type, keeps Removable Media from the
  // drive before and so counts. Processors are counted from Win32_Processor whatever
  // NumberOfProcessors says. The enclosure's chassis name and lock share one holder, so an empty
  // ChassisTypes array shows the previous lock text False as its name. Caption's CR and LF each
  // turn into a blank, giving two.
  for (const CollectorCase& c : cases)
    EXPECT_EQ(section_lines(scan_text(fixture(c.classes)), c.label), c.lines) << c.name;
}

// One collector run by its name appends its own section and sets its status line.
TEST(Collectors, OneCollectorByName) {
  auto provider =
      wmi::FixtureProvider::from_text(fixture(R"("Win32_Bios": [{"Name": "1.0", "Manufacturer": "M"}])"));
  RecordingObserver observer;
  ReportScanner scanner(provider, {}, observer);
  // An unknown collector name returns false and adds nothing to the report.
  EXPECT_FALSE(scanner.collect("collect_nothing"));
  EXPECT_EQ(scanner.report_text(), "");
  ASSERT_TRUE(scanner.collect("collect_bios"));
  // A section is its label, its count and one line per value, each ended by CRLF.
  EXPECT_EQ(scanner.report_text(), "BIOS\r\n1\r\n1.0\r\nM\r\n");
  // Only one status line is set, by the one collector that ran.
  ASSERT_EQ(observer.statuses.size(), 1u);
  EXPECT_EQ(observer.statuses[0], "Collecting BIOS information ");
}

// A namespace that is not present, a remote server, or given credentials each leave every one of
// the kReportSections at count 0 while the report stays well formed.
TEST(Collectors, FailedConnectionsGiveEmptySectionsAndAWellFormedReport) {
  const std::string classes = R"("Win32_Fan": [{"Description": "A"}])";
  WmiConnection other_namespace;
  other_namespace.name_space = "root\\nothing";
  WmiConnection remote;
  remote.server = "far-away";
  WmiConnection credentials;
  credentials.user = "admin";
  credentials.password = "s3cret";
  for (const WmiConnection& c : {other_namespace, remote, credentials}) {
    const std::string text = scan_text(fixture(classes), c);
    for (const ReportSection& s : kReportSections)
      EXPECT_EQ(section_lines(text, s.label), Lines{"0"}) << s.label;
    // The password never reaches the report text.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
  }
  WmiConnection upper_case;
  // The namespace still matches when written in upper case and with a forward slash.
  upper_case.name_space = "ROOT/CIMV2";
  EXPECT_EQ(section_lines(scan_text(fixture(classes), upper_case), "Fan"), (Lines{"1", "A"}));
}

// A full scan with no classes: 33 progress values from 250 through 8000 to a final 8460, the
// observer yielding after the 32nd and 33rd of them, and 33 statuses from the battery one to the
// closing message.
TEST(ScanPc, ProgressStatusAndYields) {
  auto provider = wmi::FixtureProvider::from_text(fixture(""));
  RecordingObserver observer;
  ReportScanner scanner(provider, {}, observer);
  const auto dir = std::filesystem::temp_directory_path() / "rigview-scan-test";
  std::filesystem::create_directories(dir);
  // scan_pc writes the report file and returns a result whose ok() tells success.
  ASSERT_TRUE(scanner.scan_pc(dir / "report").ok());
  ASSERT_EQ(observer.bar.size(), 33u);
  EXPECT_EQ(observer.bar[0], 250);
  EXPECT_EQ(observer.bar[31], 8000);
  EXPECT_EQ(observer.bar[32], 8460);
  EXPECT_EQ(observer.yields_after_bar, (std::vector<std::size_t>{32, 33}));
  ASSERT_EQ(observer.statuses.size(), 33u) << "the baseboard collector sets no status";
  EXPECT_EQ(observer.statuses.front(), "Collecting battery (UPS) information ");
  EXPECT_EQ(observer.statuses.back(), "Hardware data collected ");

  // All 33 labels, each with count 0, and the file ends with two line ends.
  std::ifstream in(dir / "report", std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  // The file holds the report text plus one more CRLF, so it ends with the last count, 0, and an
  // empty line.
  EXPECT_EQ(file, scanner.report_text() + "\r\n");
  EXPECT_EQ(file.substr(file.size() - 5), "0\r\n\r\n");
  // Sixty-six of these lines are the 33 labels and their counts.
  EXPECT_EQ(report_lines(file).size(), 67u);
  std::filesystem::remove_all(dir);
}

// A second scan overwrites the first file, and a write into a folder that does not exist fails
// with the error code and a message naming the path, leaving the earlier file untouched.
TEST(ScanPc, SecondScanReplacesTheReportAndFailureToWriteIsReported) {
  const auto dir = std::filesystem::temp_directory_path() / "rigview-scan-replace";
  std::filesystem::create_directories(dir);
  auto read_all = [&] {
    std::ifstream in(dir / "report", std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  // A plain ScanObserver, as nothing here looks at progress.
  ScanObserver quiet;
  auto many = wmi::FixtureProvider::from_text(
      fixture(R"("Win32_Fan": [{"Description": "A"}, {"Description": "B"}])"));
  ASSERT_TRUE(ReportScanner(many, {}, quiet).scan_pc(dir / "report").ok());
  const std::string first = read_all();
  auto none = wmi::FixtureProvider::from_text(fixture(""));
  ReportScanner second(none, {}, quiet);
  ASSERT_TRUE(second.scan_pc(dir / "report").ok());
  EXPECT_EQ(read_all(), second.report_text() + "\r\n");
  // Fewer fan instances make a shorter report, which shows the file was replaced rather than kept.
  EXPECT_LT(read_all().size(), first.size());
  const WriteResult failed = second.scan_pc(dir / "missing-folder" / "report");
  EXPECT_EQ(failed.error(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(failed.message(),
            "cannot write '" + (dir / "missing-folder" / "report").string() + "': No such file or directory");
  EXPECT_EQ(read_all(), second.report_text() + "\r\n") << "the old report is left whole";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rigview::test
