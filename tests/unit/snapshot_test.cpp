// Snapshots: what a scan keeps, the file's round trip and its refusals, the tree built back from it,
// details, comparison, anonymizing and export.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "report_fixture.h"
#include "scan/wmi/fixture_provider.h"
#include "scratch_folder.h"
#include "snapshot/anonymize.h"
#include "snapshot/capture.h"
#include "snapshot/diff.h"
#include "snapshot/export.h"
#include "snapshot/json.h"
#include "snapshot/node_details.h"
#include "snapshot/open.h"
#include "snapshot/part_nodes.h"
#include "snapshot/property_format.h"
#include "snapshot/store.h"
#include "util/text.h"

namespace rigview::test {
namespace {

using snapshot::Snapshot;

// Opens the file in binary mode so it compares byte for byte with report_text; line endings are
// not translated.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Pairs a captured snapshot with the report file the same scan wrote, so a test can check one
// against the other.
struct Scanned {
  Snapshot snap;
  std::string report;  // the report file as the scan wrote it
};

// Scans a named fixture from the test data folder into a temporary report file, then captures a
// snapshot with a fixed host, address and scan time. The return statement reads the report before
// the TempFolder is destroyed at the end of the function.
Scanned scan_fixture(const std::string& name) {
  auto provider =
      wmi::FixtureProvider::from_file(std::string(RIGVIEW_TEST_DATA) + "/" + name + ".fixture.json");
  ScanObserver quiet;
  ReportScanner scanner(provider, {}, quiet);
  TempFolder folder;
  // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
  // value; a failed scan is recorded and the caller still gets a result.
  EXPECT_TRUE(scanner.scan_pc(folder.path() / "report").ok());
  return {snapshot::capture(scanner, provider, {"host-1", "192.0.2.7", "2026-12-13T09:30:00Z"}),
          file_text(folder.path() / "report")};
}

// Flattens a tree into one line per node, indented by depth, with key, text and image joined by
// '|'. Two trees are then equal exactly when their texts are equal.
std::string tree_text(const HardwareTree& tree) {
  std::string text;
  tree.visit([&](const TreeNode& n, int depth) {
    text += std::string(static_cast<std::size_t>(depth), ' ') + n.key + "|" + n.text + "|" + n.image + "\n";
  });
  return text;
}

TEST(Snapshot, KeepsTheReportExactlyAndMarksWhatTheCollectorsKept) {
  for (const char* name : {"desktop", "laptop"}) {
    SCOPED_TRACE(name);
    const Scanned s = scan_fixture(name);
    EXPECT_EQ(snapshot::report_text(s.snap), s.report);
    // The snapshot holds one section for each of the report's sections, kSectionCount in all.
    ASSERT_EQ(s.snap.sections.size(), static_cast<std::size_t>(kSectionCount));
    const snapshot::Section* disks = s.snap.section(SectionId::DiskDrive);
    ASSERT_NE(disks, nullptr);
    EXPECT_EQ(disks->class_name, "Win32_DiskDrive");
    // Every disk the class has is kept in the snapshot once: the Disk Drive section's and the memory
    // cards' own, each in its section, marked kept.
    EXPECT_EQ(static_cast<int>(disks->kept().size()), disks->count);
    const snapshot::Section* cards = s.snap.section(SectionId::MemoryCards);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(static_cast<int>(cards->kept().size()), cards->count);
    EXPECT_EQ(cards->instances.size(), cards->kept().size());
    // Across both sections the desktop fixture yields six disk instances and the laptop two.
    EXPECT_EQ(disks->instances.size() + cards->instances.size(), std::string(name) == "desktop" ? 6u : 2u);
  }
}

// A disk that no section keeps is listed once, in the first section of its class.
TEST(Snapshot, EachInstanceOnceAcrossSectionsOfOneClass) {
  // Three disks of one class: a USB removable reader, a 1394 fixed disk and a SATA fixed disk.
  auto provider = wmi::FixtureProvider::from_text(
      R"({"namespaces": {"root\\cimv2": {"Win32_DiskDrive": [
           {"InterfaceType": "USB", "Model": "Reader", "MediaType": "Removable Media"},
           {"InterfaceType": "1394", "Model": "Old", "MediaType": "Fixed hard disk media"},
           {"InterfaceType": "SATA", "Model": "Disk", "MediaType": "Fixed hard disk media"}]}}})");
  ScanObserver quiet;
  ReportScanner scanner(provider, {}, quiet);
  TempFolder folder;
  ASSERT_TRUE(scanner.scan_pc(folder.path() / "report").ok());
  const Snapshot snap = snapshot::capture(scanner, provider, {"h", "a", "t"});
  const auto models = [&](SectionId id) {
    std::vector<std::string> out;
    for (const snapshot::Instance& i : snap.section(id)->instances)
      out.push_back(as_text(i.get("Model")).value_or("") + (i.kept ? " kept" : ""));
    return out;
  };
  // The 1394 disk is kept by no section. It is still listed once, unmarked, in Disk Drive, the
  // first section of its class. The reader is kept by the memory cards section, and only there.
  EXPECT_EQ(models(SectionId::DiskDrive), (std::vector<std::string>{"Old", "Disk kept"}));
  EXPECT_EQ(models(SectionId::MemoryCards), (std::vector<std::string>{"Reader kept"}));
  const std::string json = snapshot::to_json(snap);
  // find equal to rfind means the model string occurs at most once in the JSON.
  EXPECT_EQ(json.find("\"Reader\""), json.rfind("\"Reader\"")) << "one entry for one device";
}

TEST(Snapshot, JsonRoundTripKeepsEveryValue) {
  Snapshot snap = scan_fixture("desktop").snap;
  snapshot::Instance odd;
  odd.kept = true;
  // Each value tests the writer and parser at an edge. The text has a quote, a tab and a non-ASCII
  // letter. 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. The list mixes
  // number and text.
  odd.properties = {{"Text", wmi::Value::of("quote \" tab \t é")},
                    {"Big", wmi::Value::of(std::int64_t{9007199254740993})},
                    {"Negative", wmi::Value::of(-5)},
                    {"Flag", wmi::Value::of(false)},
                    {"Nothing", wmi::Value::null()},
                    {"List", wmi::Value::array({wmi::Value::of(3), wmi::Value::of("x")})}};
  snap.sections[0].instances.push_back(odd);
  const std::string json = snapshot::to_json(snap);
  const auto parsed = snapshot::parse_snapshot(json);
  ASSERT_TRUE(parsed.snapshot) << parsed.error;
  // Writing the parsed snapshot again gives the same text, so parsing loses nothing that the
  // writer puts out.
  EXPECT_EQ(snapshot::to_json(*parsed.snapshot), json);
  const snapshot::Instance& back = parsed.snapshot->sections[0].instances.back();
  ASSERT_EQ(back.properties.size(), odd.properties.size());
  for (std::size_t i = 0; i < odd.properties.size(); ++i) EXPECT_EQ(back.properties[i], odd.properties[i]);
}

TEST(Snapshot, DamagedOrForeignFilesAreRefusedWithTheReason) {
  const std::string good = snapshot::to_json(scan_fixture("laptop").snap);
  // Replaces the first occurrence of a fragment in the laptop snapshot's JSON. The EXPECT_NE
  // reports a fragment that is not in the JSON by naming it.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Each case pairs damaged text with part of the expected error. Errors are matched as substrings
  // because the full message adds detail such as a byte offset or a section number.
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {"", "the file is empty"},
      {good.substr(0, good.size() / 2), "not valid JSON at byte"},
      {"[1, 2]", "not a Rigview snapshot"},
      {"44E444", "not valid JSON"},  // a number no type holds
      {replaced("\"rigview-snapshot\"", "\"other\""), "not a Rigview snapshot"},
      {replaced("\"version\": 2", "\"version\": 3"), "format version 3 is newer than this program reads"},
      {replaced("\"version\": 2", "\"version\": \"2\""), "\"version\" must be a whole number"},
      {replaced("\"identity\": {", "\"identity\": 7, \"x\": {"), "\"identity\" must be an object"},
      {replaced("\"machine\": \"\"", "\"machine\": 7"), "\"identity\": \"machine\" must be text"},
      {replaced("\"count\": 1", "\"count\": 40000"),
       "section 1: \"count\" must be a whole number from 0 to 32767"},
      {replaced("\"count\": 1", "\"count\": -1"), "\"count\" must be a whole number"},
      {replaced("\"kept\": true", "\"kept\": 1"), "section 1, instance 1: \"kept\" must be true or false"},
      {replaced("\"report\": [", "\"report\": [7, "), "\"report\" must be a list of text lines"},
      {replaced("\"scanned_at\"", "\"scanned\""), "\"scanned_at\" is missing"},
      {replaced("\"Manufacturer\": \"LENOVO\"", "\"Manufacturer\": {\"a\": 1}"), "property \"Manufacturer\""},
      {replaced("\"Manufacturer\": \"LENOVO\"", "\"Manufacturer\": [[[[[[1]]]]]]"), "nested too deeply"},
  };
  // Every case must give no snapshot and an error containing its reason.
  for (const auto& c : cases) {
    const auto result = snapshot::parse_snapshot(c.text);
    EXPECT_FALSE(result.snapshot);
    EXPECT_NE(result.error.find(c.reason), std::string::npos)
        << "wanted: " << c.reason << "\ngot: " << result.error;
  }
}

// The size cap alone does not bound the document: these are refused when the bound is reached, not after
// gigabytes. Repeated names would otherwise be looked up one by one, and the last would win silently.
TEST(Snapshot, NestingValueCountAndRepeatedNamesAreBounded) {
  // Builds a list of 1100001 zeros, which is more than the 1048576-value limit, while the text
  // stays small.
  const std::string values_list = "[" + [] {
    std::string items;
    for (int i = 0; i < 1100000; ++i) items += "0,";
    return items;
  }() + "0]";
  // A document of nothing but '[' fills the size cap and must stop at the 33rd level. The repeated
  // "format" name must be refused, not left for the last value to win.
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {std::string(snapshot::kMaxSnapshotBytes, '['), "nested deeper than 32 levels"},
      {values_list, "more than 1048576 values"},
      {R"({"format": "rigview-snapshot", "format": "other"})", "the name \"format\" is given twice"},
  };
  for (const auto& c : cases) {
    const auto result = snapshot::parse_snapshot(c.text);
    EXPECT_FALSE(result.snapshot);
    EXPECT_NE(result.error.find(c.reason), std::string::npos)
        << "wanted: " << c.reason << "\ngot: " << result.error.substr(0, 200);
  }
}

// Errors from reading carry the file's path. For a missing file they also carry the system's own
// message.
TEST(Snapshot, ReadingNamesTheFile) {
  TempFolder folder;
  const auto missing = snapshot::read_snapshot(folder.path() / "none.rigview.json");
  EXPECT_NE(missing.error.find("none.rigview.json"), std::string::npos);
  EXPECT_NE(missing.error.find("No such file"), std::string::npos);
  // The temporary stream is closed at the end of the statement, so the "{" is on disk before the
  // read.
  std::ofstream(folder.path() / "bad.rigview.json") << "{";
  const auto bad = snapshot::read_snapshot(folder.path() / "bad.rigview.json");
  // A file that exists but does not parse is reported with its path in quotes.
  EXPECT_NE(bad.error.find("'" + (folder.path() / "bad.rigview.json").string() + "' is not a snapshot"),
            std::string::npos);
}

// Builds the tree once from the report text and once from the snapshot. Nodes, switched-on slots
// and the host caption must agree.
TEST(Snapshot, TreeBuiltFromTheSnapshotIsTheReportsTree) {
  const Scanned s = scan_fixture("desktop");
  InventoryState from_report, from_snapshot;
  SlotSwitches slots_report, slots_snapshot;
  std::istringstream report(s.report);
  build_tree(report, "host-1", "192.0.2.7", from_report, slots_report);
  snapshot::build_from_snapshot(s.snap, from_snapshot, slots_snapshot);
  EXPECT_EQ(tree_text(from_snapshot.tree), tree_text(from_report.tree));
  EXPECT_EQ(slots_snapshot.switched_on(), slots_report.switched_on());
  EXPECT_EQ(from_snapshot.captions.label2, "host-1");
}

TEST(Snapshot, PartNodesFindTheirInstances) {
  const Scanned s = scan_fixture("desktop");
  InventoryState inventory;
  SlotSwitches slots;
  snapshot::build_from_snapshot(s.snap, inventory, slots);
  const HardwareTree& tree = inventory.tree;
  // Looks the node up by key, then scans every index for the same address, because node_part takes
  // an index. Gives -1 when the key is absent.
  const auto index_of = [&](std::string_view key) {
    const TreeNode* n = tree.find(key);
    EXPECT_NE(n, nullptr) << key;
    for (std::size_t i = 0; i < tree.size(); ++i)
      if (&tree.node(static_cast<int>(i)) == n) return static_cast<int>(i);
    return -1;
  };
  const auto part_name = [&](std::string_view key) {
    // node_part gives a section and an instance, or no instance when the node matches no found
    // device.
    const snapshot::NodePart part = snapshot::node_part(s.snap, tree, index_of(key));
    return part.instance ? snapshot::instance_name(*part.section, *part.instance) : std::string("<none>");
  };
  EXPECT_EQ(part_name("8b node"), "WD_BLACK SN850X 2000GB");
  EXPECT_EQ(part_name("8e node"), "ST2000DM008-2FR102");
  EXPECT_EQ(part_name("5b node"), "Intel(R) Core(TM) i7-13700K");
  // Nodes the report shows as not detected, and category nodes, have no instance.
  EXPECT_EQ(part_name("29a node"), "<none>");  // NON DETECTED
  EXPECT_EQ(part_name("8 node"), "<none>");    // a category
}

// A clicked part's caption names the device the scan found for it; places on the board name none.
TEST(Snapshot, CaptionsNameTheFoundDevices) {
  const Scanned s = scan_fixture("desktop");
  InventoryState inventory;
  SlotSwitches slots;
  snapshot::build_from_snapshot(s.snap, inventory, slots);
  // Captions are the names clicked in the model. Each one maps to the device name found for it, or
  // to none.
  const struct {
    const char* caption;
    const char* device;  // nullptr: none
  } cases[] = {
      {"AGP Card", "NVIDIA GeForce RTX 4070 graphics card"},
      {"Intel Processor", "Intel(R) Core(TM) i7-13700K"},
      {"Hard Disk 2", "ST2000DM008-2FR102"},
      {"Hard Disk 3", nullptr},    // two disks only
      {"Parallel Port", nullptr},  // NON DETECTED
      {"Bridge", nullptr},         // a place on the board
      {"Motherboard", "Micro-Star International Co., Ltd."},
      {"Something else", nullptr},
  };
  for (const auto& c : cases) {
    // found_device_name returns an optional: absent for places on the board, unknown captions and
    // parts beyond what the scan found.
    const auto device = found_device_name(s.snap, inventory.tree, c.caption);
    EXPECT_EQ(device.value_or("<none>"), c.device ? c.device : "<none>") << c.caption;
  }
}

// Property names are split at case changes and digit boundaries, and runs of capitals are kept
// together: "MACAddress" becomes "MAC address".
TEST(Snapshot, LabelsAndUnitsReadAsPeopleWriteThem) {
  const struct {
    const char* name;
    const char* label;
  } labels[] = {{"MaxClockSpeed", "Max clock speed"},
                {"MACAddress", "MAC address"},
                {"L2CacheSize", "L2 cache size"},
                {"NumberOfLogicalProcessors", "Number of logical processors"},
                {"DeviceID", "Device ID"},
                {"SMBIOSBIOSVersion", "SMBIOS BIOS version"}};
  for (const auto& l : labels) EXPECT_EQ(snapshot::property_label(l.name), l.label);
  // Worked units. Disks use powers of ten: 2000398934016 / 10^12 is about 2.0 TB. Memory uses
  // powers of two: 17179869184 = 16 × 2^30 is 16 GiB, and 25340307456 / 2^30 is about 23.6 GiB.
  // L3CacheSize counts KiB, so 30720 is 30 MiB. Temperatures are tenths of a degree, so 452 is
  // 45.2 °C and 1000 is 100 °C.
  const struct {
    const char* class_name;
    const char* property;
    wmi::Value value;
    const char* text;
  } values[] = {
      // Disks in the maker's decimal units, memory in binary units named as such.
      {"Win32_DiskDrive", "Size", wmi::Value::of(std::int64_t{2000398934016}), "2.0 TB"},
      {"Win32_DiskDrive", "Size", wmi::Value::of(std::int64_t{1000204886016}), "1.0 TB"},
      {"Win32_DiskDrive", "Size", wmi::Value::of(std::int64_t{256060514304}), "256 GB"},
      {"Win32_DiskDrive", "Size", wmi::Value::of(std::int64_t{31914983424}), "31.9 GB"},
      {"Win32_PhysicalMemory", "Capacity", wmi::Value::of(std::int64_t{17179869184}), "16 GiB"},
      {"Win32_ComputerSystem", "TotalPhysicalMemory", wmi::Value::of(std::int64_t{25340307456}), "23.6 GiB"},
      {"Win32_OperatingSystem", "FreePhysicalMemory", wmi::Value::of(512), "512 KiB"},
      {"Win32_PhysicalMemory", "Speed", wmi::Value::of(5600), "5600 MT/s"},
      {"Win32_NetworkAdapter", "Speed", wmi::Value::of(std::int64_t{2500000000}), "2.5 Gbit/s"},
      {"Win32_Processor", "L3CacheSize", wmi::Value::of(30720), "30 MiB"},
      {"Win32_Processor", "MaxClockSpeed", wmi::Value::of(3400), "3400 MHz"},
      {"Win32_TemperatureProbe", "CurrentReading", wmi::Value::of(452), "45.2 °C"},
      {"Win32_Fan", "CurrentReading", wmi::Value::of(1180), "1180 rpm"},
      {"Win32_PhysicalMemory", "FormFactor", wmi::Value::of(12), "SODIMM"},
      {"Win32_PhysicalMemory", "SMBIOSMemoryType", wmi::Value::of(34), "DDR5"},
      {"Win32_TemperatureProbe", "UpperThresholdCritical", wmi::Value::of(1000), "100 °C"},
      {"Win32_Bios", "ReleaseDate", wmi::Value::of("20230615000000.000000+000"), "2023-06-15"},
      {"Win32_Bios", "Name", wmi::Value::of("20230615000000"), "20230615000000"},
      {"Win32_SystemEnclosure", "ChassisTypes", wmi::Value::array({wmi::Value::of(3)}), "Desktop"},
      {"Win32_SystemEnclosure", "ChassisTypes", wmi::Value::array({wmi::Value::of(99)}), "99"},
      {"Win32_Keyboard", "Size", wmi::Value::of(true), "Yes"},
      {"Win32_Keyboard", "Name", wmi::Value::null(), ""},
  };
  // Codes map to names where known; 3 is "Desktop", while unknown chassis 99 stays a number. A
  // full date-time becomes a date only for ReleaseDate, not for Name. true reads "Yes" and null
  // reads as empty.
  for (const auto& v : values)
    EXPECT_EQ(snapshot::property_text(v.class_name, v.property, v.value), v.text)
        << v.class_name << "." << v.property;
}

// Builds a kept instance: the brace initializer fills the kept flag first, then the properties.
snapshot::Instance part(std::vector<snapshot::Property> properties) {
  return {true, std::move(properties)};
}

// A small snapshot: a disk section with two kept disks and an unkept card reader, and a
// temperature section with one probe reading 400.
Snapshot two_disks() {
  Snapshot s;
  snapshot::Section disks;
  disks.label = "Disk Drive";
  disks.class_name = "Win32_DiskDrive";
  disks.instances = {part({{"Model", wmi::Value::of("Disk A")}, {"Size", wmi::Value::of(100)}}),
                     part({{"Model", wmi::Value::of("Disk B")}, {"Size", wmi::Value::of(200)}}),
                     {false, {{"Model", wmi::Value::of("Card reader")}}}};
  snapshot::Section probes;
  probes.label = "Temperature";
  probes.class_name = "Win32_TemperatureProbe";
  probes.instances = {part({{"Name", wmi::Value::of("CPU")}, {"CurrentReading", wmi::Value::of(400)}})};
  s.sections = {disks, probes};
  return s;
}

TEST(Snapshot, ComparisonFindsAddedRemovedAndChangedPartsButNotReadings) {
  const Snapshot before = two_disks();
  // A snapshot compared with itself has no changes, and an empty change list gets its own summary
  // text.
  EXPECT_TRUE(snapshot::compare(before, before).empty());
  EXPECT_EQ(snapshot::change_summary({}), "No hardware changes");

  Snapshot after = before;
  after.sections[1].instances[0].properties[1].second = wmi::Value::of(650);  // warmer: no change
  after.sections[0].instances[0].properties[1].second = wmi::Value::of(120);  // grown: a change
  after.sections[0].instances[1].properties[0].second = wmi::Value::of("Disk C");
  after.sections[0].instances[2].kept = true;  // now listed
  const auto changes = snapshot::compare(before, after);
  // Changed parts come first, then added, then removed. Renaming Disk B to Disk C shows as one
  // removal and one addition, not a change. The card reader counts as added once it is kept.
  EXPECT_EQ(snapshot::change_text(changes),
            "~ Disk Drive: Disk A\n"
            "    Size: 100 -> 120\n"
            "+ Disk Drive: Disk C\n"
            "+ Disk Drive: Card reader\n"
            "- Disk Drive: Disk B\n");
  EXPECT_EQ(snapshot::change_summary(changes), "2 parts added, 1 removed, 1 changed");

  // Sections are paired by position among those with the same label, so a repeated section meets
  // its own copy.
  Snapshot repeated = before;  // a damaged file may repeat a section: the n-th meets the n-th
  repeated.sections.push_back(before.sections[0]);
  repeated.sections.back().instances.pop_back();
  EXPECT_TRUE(snapshot::compare(repeated, repeated).empty());

  // Dropping the last section removes the temperature section, so its only part is listed as
  // removed.
  Snapshot gone = before;
  gone.sections.pop_back();  // a section the other snapshot lacks: its parts are removed
  EXPECT_EQ(snapshot::change_text(snapshot::compare(before, gone)), "- Temperature: CPU\n");
}

// Storing a scan's snapshot keeps the one it replaces and says what changed since, or why it could not.
TEST(Snapshot, StoringComparesWithTheSnapshotItReplaces) {
  TempFolder folder;
  const auto file = folder.path() / snapshot::kSnapshotFile;
  const snapshot::ScanFiles files{folder.path() / "report", file};
  const Snapshot before = two_disks();
  // The first store has no earlier snapshot: no changes and no compare error, only the write.
  const auto first = snapshot::store_scan(snapshot::report_text(before), before, files);
  EXPECT_TRUE(first.written.ok());
  EXPECT_FALSE(first.changes) << "nothing to compare with";
  EXPECT_TRUE(first.compare_error.empty());

  Snapshot after = before;
  after.sections[0].instances[2].kept = true;
  const auto second = snapshot::store_scan(snapshot::report_text(after), after, files);
  ASSERT_TRUE(second.changes);
  EXPECT_EQ(snapshot::change_text(*second.changes), "+ Disk Drive: Card reader\n");
  // The replaced snapshot is kept at previous_path, byte for byte as before's JSON.
  EXPECT_EQ(file_text(snapshot::previous_path(file)), snapshot::to_json(before));

  // Overwrites the stored snapshot with "{" so the next store cannot read what it replaces.
  std::ofstream(file, std::ios::trunc) << "{";
  const auto damaged = snapshot::store_scan(snapshot::report_text(after), after, files);
  EXPECT_FALSE(damaged.changes);
  EXPECT_NE(damaged.compare_error.find(file.string()), std::string::npos) << damaged.compare_error;
  // The compare error names the damaged file, but the write still happens and the file then holds
  // after's JSON.
  EXPECT_TRUE(damaged.written.ok()) << "a damaged predecessor does not stop the new snapshot";
  EXPECT_EQ(file_text(file), snapshot::to_json(after));
}

TEST(Snapshot, AnonymizingBlanksSerialsUuidsAndMacAddressesOnly) {
  Snapshot s = two_disks();
  s.sections[0].instances[0].properties = {
      {"SerialNumber", wmi::Value::of("WD-1234")},
      {"UUID", wmi::Value::of("anything")},
      {"MACAddress", wmi::Value::of("00:1a:2b:3c:4d:5e")},
      {"Name", wmi::Value::of("aa-bb-cc-dd-ee-ff")},
      {"Model", wmi::Value::of("ST2000DM008")},
      {"Size", wmi::Value::of(100)},
      {"Description", wmi::Value::of("0b3c2d4e-1111-2222-3333-444455556666")}};
  // Section values are anonymized as well: the MAC-shaped entry is blanked and "IDE" is left.
  s.sections[0].values = {"DE:AD:BE:EF:00:01", "IDE"};
  snapshot::anonymize(s);
  const auto& p = s.sections[0].instances[0].properties;
  // Blanked by property name (serial, UUID, MAC) or by value shape (dashed MAC, bare GUID). Model
  // and Size are untouched.
  EXPECT_EQ(p[0].second.string, "");
  EXPECT_EQ(p[1].second.string, "");
  EXPECT_EQ(p[2].second.string, "");
  EXPECT_EQ(p[3].second.string, "");
  EXPECT_EQ(p[4].second.string, "ST2000DM008");
  EXPECT_EQ(p[5].second.integer, 100);
  EXPECT_EQ(p[6].second.string, "");
  EXPECT_EQ(s.sections[0].values, (std::vector<std::string>{"", "IDE"}));
  // Too short to be a MAC, and 'g' is not a hex digit, so neither counts as an identifier.
  EXPECT_FALSE(snapshot::looks_like_identifier("12:34"));
  EXPECT_FALSE(snapshot::looks_like_identifier("00:1a:2b:3c:4d:5g"));
}

TEST(Snapshot, ExportsShowDetailsAndEscapeWhatTheMachineReports) {
  Scanned s = scan_fixture("desktop");
  s.snap.host_name = "<script>alert(1)</script>";
  InventoryState inventory;
  SlotSwitches slots;
  snapshot::build_from_snapshot(s.snap, inventory, slots);
  // The image argument is raw PNG bytes. These four encode to "iVBORw==" inside a data URL, and an
  // empty image leaves out the img element.
  const std::string html = snapshot::export_html(s.snap, inventory.tree, std::string("\x89PNG", 4));
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  // The host name is written with its angle brackets escaped, so no script tag reaches the page.
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/png;base64,iVBORw==\""), std::string::npos);
  EXPECT_NE(html.find("<th>Model</th><td>ST2000DM008-2FR102</td>"), std::string::npos);
  EXPECT_EQ(snapshot::export_html(s.snap, inventory.tree, "").find("<img"), std::string::npos);
  const std::string text = snapshot::export_text(s.snap, inventory.tree);
  // Text export indents category, part and property by 2, 4 and 8 spaces, and uses the same labels
  // and units as property_text.
  EXPECT_NE(text.find("  Hard Drive\n    WD_BLACK SN850X 2000GB\n        Model: WD_BLACK SN850X 2000GB\n"
                      "        Firmware revision: 620331WD\n        Interface type: NVMe\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("        Size: 2.0 TB\n"), std::string::npos) << "the maker's decimal units";
}

// Text that reaches a terminal: export's text and diff show a snapshot's control characters as spaces.
TEST(Snapshot, TextExportAndComparisonPrintNoControlCharacters) {
  // Terminal escape sequences, a bell, a three-byte UTF-8 character and a NUL. The NUL is appended
  // as a string because a literal would end at it.
  const std::string hostile = "a\x1b]0;owned\x07\x1b[2J\xe2\x80\xae" + std::string(1, '\0') + "z";
  Scanned s = scan_fixture("desktop");
  s.snap.host_name = hostile;
  for (snapshot::Section& section : s.snap.sections)
    for (snapshot::Instance& instance : section.instances)
      for (auto& [name, value] : instance.properties)
        if (name == "Model") value = wmi::Value::of("Disk " + hostile);
  InventoryState inventory;
  SlotSwitches slots;
  snapshot::build_from_snapshot(s.snap, inventory, slots);
  // A clean scan to compare against, so change_text lists the hostile Model values.
  const Snapshot before = scan_fixture("desktop").snap;
  for (const std::string& text : {snapshot::export_text(s.snap, inventory.tree),
                                  snapshot::change_text(snapshot::compare(before, s.snap))}) {
    // Each control byte and the three-byte character become a single space: ESC, BEL and ESC give
    // the runs of spaces in "owned  [2J  z".
    ASSERT_NE(text.find("Disk a ]0;owned  [2J  z"), std::string::npos) << text;
    // Apart from newlines, no control byte may reach the output.
    for (const char c : text) EXPECT_TRUE(c == '\n' || !is_control_byte(c)) << static_cast<int>(c);
    EXPECT_EQ(text.find("\xe2\x80\xae"), std::string::npos);
  }
}

// One part with very many properties, and a category with the most parts a report counts: compared and
// exported in one pass over them (each property looked up by name, each part found once).
TEST(Snapshot, WidePartsAndFullCategoriesAreComparedAndExportedWhole) {
  constexpr int kProperties = 200000;
  Snapshot before = two_disks();
  auto& wide = before.sections[0].instances[0].properties;
  // Adds 200000 properties P0 to P199999 to Disk A. In after, the last one changes and a new
  // "Extra" follows it.
  for (int i = 0; i < kProperties; ++i) wide.emplace_back("P" + std::to_string(i), wmi::Value::of(i));
  Snapshot after = before;
  after.sections[0].instances[0].properties.back().second = wmi::Value::of(-1);
  after.sections[0].instances[0].properties.emplace_back("Extra", wmi::Value::of("new"));
  // A property absent from before reads "(none)".
  EXPECT_EQ(snapshot::change_text(snapshot::compare(before, after)),
            "~ Disk Drive: Disk A\n"
            "    P199999: 199999 -> -1\n"
            "    Extra: (none) -> new\n");

  Scanned s = scan_fixture("desktop");
  snapshot::Section* usb = nullptr;
  for (snapshot::Section& section : s.snap.sections)
    if (section.label == "USB") usb = &section;
  ASSERT_NE(usb, nullptr);
  // 32767 is the largest count the parser accepts, so this is the fullest USB section a valid file
  // can hold.
  constexpr int kParts = 32767;
  usb->count = kParts;
  usb->values.clear();
  usb->instances.clear();
  for (int i = 0; i < kParts; ++i) {
    usb->values.push_back("Device " + std::to_string(i));
    usb->instances.push_back(part({{"Name", wmi::Value::of("Device " + std::to_string(i))},
                                   {"DeviceID", wmi::Value::of("USB\\" + std::to_string(i))}}));
  }
  // The last device, number 32766, gets the wide property list in place of its own two.
  usb->instances.back().properties = wide;
  const std::string text = snapshot::export_document(s.snap, snapshot::ExportFormat::Text);
  // Device 32765 still has its own ID, so parts before the last are exported too.
  EXPECT_NE(text.find("        Device ID: USB\\32765\n"), std::string::npos);
  EXPECT_NE(text.find("        P199999: 199999\n"), std::string::npos);
  const std::string html = snapshot::export_document(s.snap, snapshot::ExportFormat::Html);
  EXPECT_NE(html.find("<th>P199999</th><td>199999</td>"), std::string::npos);
  EXPECT_TRUE(snapshot::compare(s.snap, s.snap).empty());
}

// Identifiers wherever they stand, each beside what blank mode leaves of its text.
struct Planted {
  const char* property;
  const char* value;
  // What the default blank mode leaves of value: only the identifier is cut out and the text
  // around it stays.
  const char* blanked;
};
// The last group is not identifiers: root hub paths, model numbers, versions, placeholder text and
// times must stay as they are.
constexpr Planted kPlanted[] = {
    {"CSName", "alice-pc", ""},
    {"Caption", "alice-pc", ""},
    {"Description", "Computer alice-pc in lab 4", "Computer  in lab 4"},
    {"SerialNumber", "WD-WCC4M1234567", ""},
    {"Caption", "WDC WD20EZRZ WD-WCC4M1234567", "WDC WD20EZRZ "},
    {"NetConnectionID", "enx001a2b3c4d5e", "enx"},
    {"MACAddress", "00:1A:2B:3C:4D:5E", ""},
    {"Name", "hid-00:1a:2b:3c:4d:5f-battery", "hid--battery"},
    {"Description", "adapter 00-1a-2b-3c-4d-60 on bus 2", "adapter  on bus 2"},
    {"Name", "001a.2b3c.4d61", ""},
    {"Description", "{0B3C2D4E-1111-2222-3333-444455556666}", ""},
    {"Name", "machine 0b3c2d4e111122223333444455556667", "machine "},
    {"PNPDeviceID", "USB\\VID_0781&PID_5581\\4C530001231231109123", "USB\\VID_0781&PID_5581\\"},
    {"PNPDeviceID", "USBSTOR\\DISK&VEN_X&PROD_Y&REV_1.00\\4C530001231231109124&0",
     "USBSTOR\\DISK&VEN_X&PROD_Y&REV_1.00\\&0"},
    {"DeviceID", "naa.5000c500a1b2c3d4", "naa."},
    {"DeviceID", "wwn-0x5000c500a1b2c3d5", "wwn-0x"},
    {"Path", "/home/alice/.config/rigview", "/home//.config/rigview"},
    {"Description", "at 192.168.1.5, 10.0.0.2 and fe80::a00:27ff:fe4e:66a1.", "at ,  and ."},
    {"Uniq", "a4:c1:38:00:11:22", ""},
    // What is no identifier stays.
    {"PNPDeviceID", "USB\\ROOT_HUB30\\4&1C7BD8B&0&0", "USB\\ROOT_HUB30\\4&1C7BD8B&0&0"},
    {"Model", "ST2000DM008-2FR102", "ST2000DM008-2FR102"},
    {"DriverVersion", "31.0.101.4502", "31.0.101.4502"},
    {"Version", "1.2.3", "1.2.3"},
    {"Manufacturer", "To Be Filled By O.E.M.", "To Be Filled By O.E.M."},
    {"Time", "12:30:45", "12:30:45"},
};

// The extra kept instance holds the planted properties in kPlanted's order, so index i is
// kPlanted[i]. It ends with an IPAddress list and adds a MAC-bearing value to section 0.
Snapshot planted_snapshot() {
  Scanned s = scan_fixture("desktop");
  s.snap.host_name = "alice-pc";
  s.snap.host_address = "192.0.2.7";
  snapshot::Instance extra;
  extra.kept = true;
  for (const Planted& p : kPlanted) extra.properties.emplace_back(p.property, wmi::Value::of(p.value));
  extra.properties.emplace_back(
      "IPAddress", wmi::Value::array({wmi::Value::of("192.168.1.5"), wmi::Value::of("fe80::1")}));
  s.snap.sections[0].instances.push_back(extra);
  s.snap.sections[0].values.push_back("enx001a2b3c4d5e");
  return s.snap;
}

TEST(Snapshot, AnonymizingRemovesIdentifiersWhereverTheyStand) {
  Snapshot s = planted_snapshot();
  snapshot::anonymize(s);
  EXPECT_EQ(s.host_name, "");
  EXPECT_EQ(s.host_address, "");
  // The section value loses its embedded MAC and keeps the "enx" prefix.
  EXPECT_EQ(s.sections[0].values.back(), "enx");
  const auto& properties = s.sections[0].instances.back().properties;
  for (std::size_t i = 0; i < std::size(kPlanted); ++i)
    EXPECT_EQ(properties[i].second.string, kPlanted[i].blanked) << kPlanted[i].value;
  // Each address in the IPAddress list is blanked in place, and the list keeps its two entries.
  EXPECT_EQ(properties.back().second, wmi::Value::array({wmi::Value::of(""), wmi::Value::of("")}));

  // Nothing of them in any format: the tree, the details and the headings come from the same snapshot.
  const std::string documents = snapshot::export_document(s, snapshot::ExportFormat::Json) +
                                snapshot::export_document(s, snapshot::ExportFormat::Text) +
                                snapshot::export_document(s, snapshot::ExportFormat::Html);
  // None of these fragments survives in the JSON, text or HTML export.
  for (const char* gone : {"alice", "192.0.2.7", "WCC4M1234567", "4C530001231231109123", "001a2b3c4d5e",
                           "1A:2B:3C", "5000c500a1b2c3d4", "0B3C2D4E", "192.168.1.5", "fe80::", "4d61"})
    EXPECT_EQ(documents.find(gone), std::string::npos) << gone;
}

TEST(Snapshot, HashedIdentifiersAreTheSameTokenOnEveryMachineWithTheSalt) {
  // Hash mode replaces identifiers with salted tokens instead of blanking them.
  const snapshot::AnonymizeOptions fleet{snapshot::AnonymizeOptions::Mode::Hash, "fleet secret"};
  Snapshot one = planted_snapshot(), other = planted_snapshot(), elsewhere = planted_snapshot();
  other.host_name = "bob-pc";
  snapshot::anonymize(one, fleet);
  snapshot::anonymize(other, fleet);
  snapshot::anonymize(elsewhere, {snapshot::AnonymizeOptions::Mode::Hash, "another salt"});
  const auto value = [](const Snapshot& s, std::size_t i) {
    return s.sections[0].instances.back().properties[i].second.string;
  };
  // Index 3 is the SerialNumber and index 6 the MACAddress property.
  const std::string serial = value(one, 3), mac = value(one, 6);
  EXPECT_EQ(serial, snapshot::identifier_token("WD-WCC4M1234567", "fleet secret"));
  // A token is "anon-" followed by 16 more characters, 21 in all.
  EXPECT_EQ(serial.size(), 21u);
  EXPECT_EQ(serial.rfind("anon-", 0), 0u);
  // Same serial, same salt: same token, whatever the host name.
  EXPECT_EQ(value(other, 3), serial) << "the same serial on another machine";
  EXPECT_NE(value(elsewhere, 3), serial) << "another salt";
  EXPECT_NE(mac, serial);
  // Every spelling of one MAC address gives its token.
  EXPECT_EQ(value(one, 5), "enx" + mac);
  EXPECT_EQ(value(one, 4), "WDC WD20EZRZ " + serial);
  EXPECT_EQ(one.host_name, snapshot::identifier_token("alice-pc", "fleet secret"));
  EXPECT_NE(other.host_name, one.host_name);
  // Index 20 is the Model, which is no identifier and stays as it is.
  EXPECT_EQ(value(one, 20), "ST2000DM008-2FR102");
}

}  // namespace
}  // namespace rigview::test
