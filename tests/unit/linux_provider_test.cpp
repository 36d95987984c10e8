// The Linux provider on recorded machines, the SMBIOS decoder, and a scan of this machine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>

#include "scan/linux/linux_provider.h"
#include "scan/linux/smbios.h"
#include "scan/linux/sources.h"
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
// modern_desktop (as a user): HDMI audio beside onboard audio, Bluetooth, three fans and an ACPI fan.
// modern_laptop (as root): I2C touchpad, Bluetooth mouse, USB Ethernet, a table without a battery record.
TEST(LinuxProvider, RecordedMachinesGiveTheirReports) {
  for (const char* machine : {"desktop", "laptop", "vm", "container", "modern_desktop", "modern_laptop"}) {
    const std::string expected = slurp(kSysroots + machine + ".report");
    ASSERT_FALSE(expected.empty()) << machine;
    EXPECT_EQ(scan_root(kSysroots + machine), expected) << machine;
  }
}

// Small variants of real machines, each with the section it is about.
TEST(LinuxProvider, VariantsOfRealMachines) {
  struct Case {
    const char* variant;
    const char* section;
    std::vector<std::string> lines;  // the count, then the value lines
  };
  const Case cases[] = {
      // One instance per card, named by its first codec or its controller; codec files are not read.
      {"sound_per_card",
       "Sound",
       {"3", "Realtek High Definition Audio", "AMD High Definition Audio Device",
        "Logitech G935 Gaming Headset"}},
      // I2C and SMBus touchpads are built in; Bluetooth devices on one adapter stay apart.
      {"touchpad_bluetooth",
       "Pointing",
       {"4", "PS/2 Compatible Mouse", "PS/2 Compatible Mouse", "USB Input Device", "USB Input Device"}},
      {"touchpad_bluetooth", "Keyboard", {"1", "USB Input Device"}},
      // USB adapters go by their own names, not their controller's; a Realtek one is listed too.
      {"usb_network", "Ethernet", {"1", "Realtek USB 10/100/1000 LAN"}},
      {"usb_network", "Wireless", {"1", "tp-link 802.11ac nic"}},
      // A designator without a string is empty, not the previous connector's.
      {"connector_without_designator",
       "Connectors",
       {"3", "RJ45 LAN", "LAN1", "31", "", "JUSB1", "16", "", "SATA1", "32"}},
      // A table without the class's structures: the sources a normal user's scan reads.
      {"smbios_without_battery", "PBattery", {"1", "Portable Battery"}},
      {"smbios_without_battery", "Memory", {"1", "12"}},
      {"smbios_without_battery", "Temperature", {"1", "CPU Thermal Probe"}},
      // Each spinning fan once; the ACPI fan is one of them.
      {"fans_counted_once", "Fan", {"3", "Cooling Device", "Cooling Device", "Cooling Device"}},
      // LPT1 is the port at 0x378, whatever order the firmware lists them in.
      {"parallel_ports", "Parallel", {"2", "Printer Port (LPT1)", "OK", "ECP Printer Port (LPT2)", "OK"}},
      {"scsi_other_storage", "SCSI", {"1", "Red Hat, Inc. Virtio 1.0 block device"}},
      // Port attributes readable by root only: the firmware's active UART counts, a placeholder does not.
      {"serial_root_only", "Serial", {"1", "Communications Port (COM1)", "OK"}},
  };
  for (const Case& c : cases) {
    const std::string report = scan_root(kSysroots + "variants/" + c.variant);
    EXPECT_EQ(section_lines(report, c.section), c.lines) << c.variant << ": " << c.section;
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

// A scratch system tree, removed when the test ends.
class ScratchTree {
 public:
  ScratchTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rigview-sysroot-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~ScratchTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path path(const std::string& p) const {
    const auto full = root_ / std::filesystem::path(p).relative_path();
    std::filesystem::create_directories(full.parent_path());
    return full;
  }
  void write(const std::string& p, const std::string& text) const { std::ofstream(path(p)) << text; }
  void link(const std::string& p, const std::string& target) const {
    std::filesystem::create_symlink(target, path(p));
  }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

TEST(SysRoot, AbsoluteLinksResolveInsideTheTree) {
  ScratchTree t;
  t.write("/etc/hostname", "recorded-host\n");
  t.write("/sys/devices/virtual/dmi/id/board_vendor", "Recorded Maker\n");
  t.link("/sys/class/dmi/id/board_vendor", "/etc/hostname");
  t.link("/sys/class/dmi/id/bios_vendor", "/sys/devices/virtual/dmi/id/board_vendor");
  t.link("/sys/class/dmi/id/bios_version", "../../../../../../../../../../etc/hostname");
  t.link("/sys/class/loop/a", "/sys/class/loop/b");
  t.link("/sys/class/loop/b", "/sys/class/loop/a");
  const SysRoot root(t.root());
  EXPECT_EQ(root.text("/sys/class/dmi/id/board_vendor"), "recorded-host") << "the tree's own /etc/hostname";
  EXPECT_EQ(root.text("/sys/class/dmi/id/bios_vendor"), "Recorded Maker");
  EXPECT_EQ(root.text("/sys/class/dmi/id/bios_version"), "recorded-host") << "'..' stops at the tree's root";
  EXPECT_EQ(root.resolve("/sys/class/dmi/id/board_vendor"), "/etc/hostname");
  EXPECT_EQ(root.text("/sys/class/loop/a"), std::nullopt) << "a link loop";
  EXPECT_EQ(root.resolve("/sys/class/loop/a"), std::nullopt);
  EXPECT_EQ(section_lines(scan_root(t.root()), "Baseboard"),
            (std::vector<std::string>{"1", "recorded-host"}));
}

// A FIFO or a device node where a file belongs reads as unreadable at once instead of blocking.
TEST(SysRoot, NonRegularFilesAreNotRead) {
  ScratchTree t;
  t.write("/proc/asound/cards", "");
  ASSERT_EQ(::mkfifo(t.path("/proc/cpuinfo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(t.path("/sys/class/dmi/id/board_vendor").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(t.path("/sys/firmware/dmi/tables/DMI").c_str(), 0600), 0);
  t.link("/sys/class/dmi/id/bios_vendor", "/dev/zero");  // inside the tree: absent
  const SysRoot root(t.root());
  EXPECT_EQ(root.text("/proc/cpuinfo"), std::nullopt);
  EXPECT_EQ(root.bytes("/sys/firmware/dmi/tables/DMI", 100), std::nullopt);
  EXPECT_EQ(root.text("/proc/asound/cards"), "") << "an empty regular file is empty text";
  const SysRoot live("/");
  EXPECT_EQ(live.text("/dev/zero"), std::nullopt);
  const std::string report = scan_root(t.root());
  EXPECT_EQ(section_lines(report, "Baseboard"), std::vector<std::string>{"0"});
}

// The system product: the SMBIOS UUID printed as the kernel prints it (first three fields stored
// little-endian), else the kernel's copy; "not present" and "not set" UUIDs give none; the machine id
// only hashed, and only when it is one.
TEST(LinuxProvider, SystemProductIdentity) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> uuid;  // empty: no raw table
    const char* product_uuid;        // /sys/class/dmi/id/product_uuid, nullptr: absent
    const char* machine_id;          // /etc/machine-id, nullptr: absent
    const char* want_uuid;           // nullptr: no UUID property
    const char* want_machine;
  };
  const std::vector<std::uint8_t> raw = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                         0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  const Case cases[] = {
      {"raw table", raw, "ignored", "0123456789abcdef0123456789abcdef",
       "00112233-4455-6677-8899-aabbccddeeff", "844a129ac1b94021b5d6c77597c4e01f"},
      {"not present", std::vector<std::uint8_t>(16, 0x00), nullptr, "uninitialized", nullptr, nullptr},
      {"not set", std::vector<std::uint8_t>(16, 0xFF), nullptr, "00000000000000000000000000000000", nullptr,
       nullptr},
      {"kernel's copy",
       {},
       "4C4C4544-0042-3510-8052-B7C04F4E3332",
       "0123456789ABCDEF0123456789ABCDEF\n",
       "4c4c4544-0042-3510-8052-b7c04f4e3332",
       "844a129ac1b94021b5d6c77597c4e01f"},
      {"nothing readable", {}, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    ScratchTree t;
    if (!c.uuid.empty()) {
      // One system record (length 0x19: through the wake-up type) with no strings, then the end.
      std::vector<std::uint8_t> table = {1, 0x19, 1, 0, 0, 0, 0, 0};
      table.resize(table.size() + c.uuid.size());
      std::copy(c.uuid.begin(), c.uuid.end(), table.end() - static_cast<std::ptrdiff_t>(c.uuid.size()));
      for (const std::uint8_t b : std::initializer_list<std::uint8_t>{6, 0, 0, 127, 4, 2, 0, 0, 0})
        table.push_back(b);
      std::ofstream(t.path("/sys/firmware/dmi/tables/DMI"), std::ios::binary)
          .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    }
    if (c.product_uuid) t.write("/sys/class/dmi/id/product_uuid", std::string(c.product_uuid) + "\n");
    if (c.machine_id) t.write("/etc/machine-id", c.machine_id);
    LinuxProvider provider(t.root());
    const auto products = provider.instances("root\\cimv2", "Win32_ComputerSystemProduct");
    ASSERT_EQ(products.size(), 1u) << c.name;
    const wmi::Value uuid = products[0].get("UUID");
    const wmi::Value machine = products[0].get("MachineIdentity");
    EXPECT_EQ(uuid.kind == wmi::Value::Kind::Missing ? "(none)" : uuid.string,
              c.want_uuid ? c.want_uuid : "(none)")
        << c.name;
    EXPECT_EQ(machine.kind == wmi::Value::Kind::Missing ? "(none)" : machine.string,
              c.want_machine ? c.want_machine : "(none)")
        << c.name;
  }
}

// On this machine: PCI names come from the hardware database wherever it knows the device, and the
// PCI id database is read only for the others.
TEST(LinuxSources, PciNamesFromTheHardwareDatabase) {
  LinuxSources src("/");
  std::size_t unknown = 0, known = 0;
  for (const std::string& address : src.root.list("/sys/bus/pci/devices")) {
    const auto modalias = src.root.text("/sys/bus/pci/devices/" + address + "/modalias");
    const UdevProperties hw = modalias ? src.names.hwdb(*modalias) : UdevProperties{};
    (hw.count("ID_VENDOR_FROM_DATABASE") || hw.count("ID_MODEL_FROM_DATABASE") ? known : unknown) += 1;
  }
  if (known == 0) GTEST_SKIP() << "no hardware database, or no PCI bus, on this machine";
  ASSERT_EQ(src.pci().size(), known + unknown);
  EXPECT_LE(src.names.id_database_lookups(), 2 * unknown) << known << " devices the hardware database knows";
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
