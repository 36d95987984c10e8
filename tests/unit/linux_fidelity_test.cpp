// Recorded machines of the kinds a scan used to misread, each with the part of the tree it must give.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "scan/linux/linux_provider.h"
#include "scan/linux/sources.h"
#include "scan_fixture.h"

namespace rigview::test {
namespace {

const std::string kVariants = std::string(RIGVIEW_TEST_DATA) + "/sysroots/variants/";

std::string scan_variant(const std::string& name) {
  LinuxProvider provider(kVariants + name);
  ScanObserver quiet;
  ReportScanner scanner(provider, {}, quiet);
  scanner.scan_pc("/nonexistent-dir/report");
  return scanner.report_text() + "\r\n";
}

struct TreeCase {
  const char* variant;
  const char* category;
  std::vector<std::string> children;  // "key|text|image"
  const char* section = nullptr;      // and, when given, that section's count and value lines
  std::vector<std::string> lines = {};
};

TEST(LinuxFidelity, RecordedCasesGiveTheirTree) {
  const TreeCase cases[] = {
      // Every wired adapter with a device, of any maker; bridges, veth, tunnels and docker0 have none.
      {"server_nics",
       "20 node",
       {"20b node|Broadcom Inc. and subsidiaries NetXtreme BCM5720 Gigabit Ethernet PCIe|nw",
        "20c node|Broadcom Inc. and subsidiaries NetXtreme BCM5720 Gigabit Ethernet PCIe|nw",
        "20d node|Realtek Semiconductor Co., Ltd. RTL8111/8168/8211/8411 PCI Express Gigabit Ethernet "
        "Controller|nw",
        "20e node|Aquantia Corp. AQC107 NBase-T/IEEE 802.3an Ethernet Controller [AQtion]|nw",
        "20x5 node|Qualcomm Atheros Killer E2500 Gigabit Ethernet Controller|nw"}},
      // USB disks and SSDs are hard drives; a stick and a card reader are memory cards.
      {"usb_disks",
       "8 node",
       {"8b node|Samsung PSSD T7 USB Device|hd", "8e node|WD Elements 25A3 USB Device|hd"},
       "Disk Drive",
       {"2", "USB", "Samsung PSSD T7 USB Device", "USB", "WD Elements 25A3 USB Device"}},
      {"usb_disks",
       "30 node",
       {"Node30 1|SANDISK CRUZER BLADE USB DEVICE|mc", "Node30 2|GENERIC- SD/MMC USB DEVICE|mc"}},
      // SATA disks say so, PATA ones IDE; past the third, each disk still gets a node.
      {"many_disks",
       "8 node",
       {"8b node|ST4000DM004-2CV1|hd", "8e node|ST4000DM004-2CV1|hd", "8h node|WDC WD40EFRX-68N|hd",
        "8x4 node|Samsung SSD 870|hd", "8x5 node|Maxtor 6Y080L0|hd"},
       "Disk Drive",
       {"5", "SATA", "ST4000DM004-2CV1", "SATA", "ST4000DM004-2CV1", "SATA", "WDC WD40EFRX-68N", "SATA",
        "Samsung SSD 870", "IDE", "Maxtor 6Y080L0"}},
      // Soldered memory shows its banks, and the model its modules.
      {"soldered_memory",
       "6 node",
       {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem"},
       "Memory",
       {"2", "2", "2"}},
      {"soldered_memory_udev",
       "6 node",
       {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem", "6e node|Memory Bank 3|mem"}},
      {"eight_dimms",
       "6 node",
       {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem", "6e node|Memory Bank 3|mem",
        "6f node|Memory Bank 4|mem", "6x5 node|Memory Bank 5|mem", "6x6 node|Memory Bank 6|mem",
        "6x7 node|Memory Bank 7|mem", "6x8 node|Memory Bank 8|mem"}},
      // A laptop's fan at rest is a fan; idle board headers do not hide the firmware's fan.
      {"stopped_laptop_fan", "16 node", {"16b node|Cooling Device|fan"}},
      {"acpi_fan_behind_idle_headers", "16 node", {"16b node|Cooling Device|fan"}},
      {"charge_battery", "40 node", {"40b node|Portable Battery|ups"}},
      // eMMC is one disk named by its card; the SD card in the PCIe reader is a memory card.
      {"emmc_and_sd", "8 node", {"8b node|DA4064|hd"}, "Disk Drive", {"1", "SCSI", "DA4064"}},
      {"emmc_and_sd", "30 node", {"Node30 1|SL32G SD CARD|mc"}, "Memory cards", {"1", "SD", "SL32G SD CARD"}},
      // arm64: the core from the part table, the board from the device tree, platform graphics.
      {"arm64_board", "5 node", {"5b node|ARM Cortex-A76|cpu"}},
      {"arm64_board", "4 node", {"4b node|Raspberry Pi Ltd|mb"}},
      {"arm64_board",
       "9 node",
       {"9b node|Broadcom V3D chip graphics|agp", "9e node|Broadcom VideoCore chip graphics|agp"}},
      {"big_little", "5 node", {"5b node|ARM Cortex-A55|cpu", "5x2 node|ARM Cortex-A76|cpu"}},
      // A touch screen is no mouse; a Thunderbolt link is named by the computer at its other end.
      {"touchscreen_thunderbolt",
       "3 node",
       {"3c node|PS/2 Mouse|ms"},
       "Pointing",
       {"1", "PS/2 Compatible Mouse"}},
      {"touchscreen_thunderbolt", "20 node", {"20b node|Apple Inc. MacBook Pro|nw"}},
  };
  for (const TreeCase& c : cases) {
    const std::string report = scan_variant(c.variant);
    EXPECT_EQ(Built(report).children(c.category), c.children) << c.variant << " " << c.category;
    if (c.section) {
      EXPECT_EQ(section_lines(report, c.section), c.lines) << c.variant << " " << c.section;
    }
  }
}

// Thunderbolt routers and services are named like USB devices, but no root hub is above them.
TEST(LinuxFidelity, ThunderboltRoutersAreNoUsbDevices) {
  const std::string tb = "/sys/devices/pci0000:00/0000:00:0d.2/domain0/0-0/0-1/0-1.0";
  EXPECT_EQ(LinuxSources::usb_device(tb), std::nullopt);
  EXPECT_EQ(
      LinuxSources::usb_device("/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1.4/2-1.4:1.0/net/enx0"),
      "/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1.4");
  EXPECT_EQ(last_device_below(
                tb + "/net/thunderbolt0", [](std::string_view p) { return p == "domain0"; },
                [](std::string_view p) { return p.find('.') == std::string_view::npos && p.find('-') == 1; }),
            "/sys/devices/pci0000:00/0000:00:0d.2/domain0/0-0/0-1");
}

}  // namespace
}  // namespace rigview::test
