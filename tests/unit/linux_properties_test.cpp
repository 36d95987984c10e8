// The properties the Linux provider fills beside the scan's own, on the recorded machines: each value
// read from its source, and a property whose source the machine lacks left out.
#include <gtest/gtest.h>

#include "scan/linux/linux_provider.h"
#include "scan/linux/proc_text.h"
#include "scan/linux/sysfs_text.h"

namespace rigview::test {
namespace {

using wmi::Value;

const std::string kSysroots = std::string(RIGVIEW_TEST_DATA) + "/sysroots/";

Value text(const char* s) {
  return Value::of(s);
}
Value number(long long n) {
  return Value::of(static_cast<std::int64_t>(n));
}

struct Case {
  const char* machine;
  const char* class_name;
  std::size_t index;  // the instance, in enumeration order
  const char* property;
  Value expected;  // Value::missing(): the property is absent
};

TEST(LinuxProperties, SelectStarCarriesWhatTheMachineStates) {
  const Case cases[] = {
      // Disks: node, size (512-byte sectors), serial and firmware from udev or the NVMe controller.
      {"desktop", "Win32_DiskDrive", 0, "DeviceID", text("/dev/nvme0n1")},
      {"desktop", "Win32_DiskDrive", 0, "Size", number(3907029168LL * 512)},
      {"desktop", "Win32_DiskDrive", 0, "SerialNumber", text("23411K800123")},
      {"desktop", "Win32_DiskDrive", 0, "FirmwareRevision", text("620361WD")},
      {"desktop", "Win32_DiskDrive", 0, "MediaType", text("Fixed hard disk media")},
      {"desktop", "Win32_DiskDrive", 1, "SerialNumber", text("ZFL5ABCD")},
      {"desktop", "Win32_DiskDrive", 1, "FirmwareRevision", text("0001")},
      {"desktop", "Win32_DiskDrive", 1, "Caption", text("ST2000DM008-2FR102")},
      {"desktop", "Win32_DiskDrive", 2, "MediaType", text("Removable Media")},
      {"desktop", "Win32_DiskDrive", 2, "Size", Value::missing()},  // an empty card slot
      {"desktop", "Win32_DiskDrive", 2, "SerialNumber", Value::missing()},
      {"vm", "Win32_DiskDrive", 0, "MediaType", Value::missing()},  // no removable attribute recorded
      // Processors: sysfs topology, caches counted once per sharing group, cpufreq in MHz.
      {"desktop", "Win32_Processor", 0, "DeviceID", text("CPU0")},
      {"desktop", "Win32_Processor", 0, "NumberOfCores", number(4)},
      {"desktop", "Win32_Processor", 0, "NumberOfLogicalProcessors", number(8)},
      {"desktop", "Win32_Processor", 0, "L2CacheSize", number(4 * 2048)},
      {"desktop", "Win32_Processor", 0, "L3CacheSize", number(30720)},
      {"desktop", "Win32_Processor", 0, "MaxClockSpeed", number(5400)},
      {"desktop", "Win32_Processor", 0, "CurrentClockSpeed", number(3400)},
      {"desktop", "Win32_Processor", 0, "Manufacturer", text("GenuineIntel")},
      // Without cpufreq or thread lists: /proc/cpuinfo's figures; no cache sizes.
      {"laptop", "Win32_Processor", 0, "NumberOfCores", number(8)},
      {"laptop", "Win32_Processor", 0, "CurrentClockSpeed", number(1397)},
      {"laptop", "Win32_Processor", 0, "MaxClockSpeed", Value::missing()},
      {"laptop", "Win32_Processor", 0, "L2CacheSize", Value::missing()},
      {"vm", "Win32_Processor", 1, "DeviceID", text("CPU1")},
      // Memory from SMBIOS type 17 (the empty DIMMA2 is not listed) and from the udev helper's data.
      {"desktop", "Win32_PhysicalMemory", 0, "Capacity", number(16LL << 30)},
      {"desktop", "Win32_PhysicalMemory", 0, "Speed", number(5600)},
      {"desktop", "Win32_PhysicalMemory", 0, "ConfiguredClockSpeed", number(4800)},
      {"desktop", "Win32_PhysicalMemory", 0, "Manufacturer", text("Kingston")},
      {"desktop", "Win32_PhysicalMemory", 0, "SerialNumber", Value::missing()},  // string 0: none stated
      {"modern_laptop", "Win32_PhysicalMemory", 0, "SerialNumber", text("8A1B2C3D")},
      {"desktop", "Win32_PhysicalMemory", 0, "PartNumber", text("KF556C40-16")},
      {"desktop", "Win32_PhysicalMemory", 0, "DeviceLocator", text("DIMMA1")},
      {"desktop", "Win32_PhysicalMemory", 0, "BankLabel", text("BANK 0")},
      {"desktop", "Win32_PhysicalMemory", 0, "SMBIOSMemoryType", number(0x1A)},
      {"desktop", "Win32_PhysicalMemory", 1, "Speed", Value::missing()},
      {"desktop", "Win32_PhysicalMemory", 1, "Manufacturer", Value::missing()},
      {"desktop", "Win32_PhysicalMemory", 2, "Capacity", number(32LL << 30)},  // the extended size field
      {"desktop", "Win32_PhysicalMemory", 2, "SerialNumber", Value::missing()},
      {"laptop", "Win32_PhysicalMemory", 0, "Capacity", number(8LL << 30)},
      {"laptop", "Win32_PhysicalMemory", 0, "Speed", number(3200)},
      {"laptop", "Win32_PhysicalMemory", 0, "PartNumber", text("M471A1K43DB1-CWE")},
      {"laptop", "Win32_PhysicalMemory", 0, "DeviceLocator", text("ChannelA-DIMM0")},
      {"laptop", "Win32_PhysicalMemory", 1, "Speed", Value::missing()},
      // Network adapters: address upper-case, speed in bit/s while linked, the bound driver.
      {"desktop", "Win32_NetworkAdapter", 0, "NetConnectionID", text("enp5s0")},
      {"desktop", "Win32_NetworkAdapter", 0, "MACAddress", text("D8:BB:C1:0A:0B:0C")},
      {"desktop", "Win32_NetworkAdapter", 0, "Speed", number(1000000000)},
      {"desktop", "Win32_NetworkAdapter", 0, "ServiceName", text("igc")},
      {"desktop", "Win32_NetworkAdapter", 0, "PNPDeviceID",
       text("PCI\\VEN_8086&DEV_15F3&SUBSYS_7E061462&REV_03\\0000:05:00.0")},
      {"desktop", "Win32_NetworkAdapter", 1, "Speed", Value::missing()},  // Wi-Fi: -1
      {"desktop", "Win32_NetworkAdapter", 1, "ServiceName", text("iwlwifi")},
      {"desktop", "Win32_NetworkAdapter", 1, "PNPDeviceID", text("PCI\\VEN_8086&DEV_7AF0\\0000:00:14.3")},
      {"vm", "Win32_NetworkAdapter", 0, "MACAddress", Value::missing()},
      {"vm", "Win32_NetworkAdapter", 0, "PhysicalAdapter", Value::of(true)},
  };
  for (const Case& c : cases) {
    LinuxProvider provider(kSysroots + c.machine);
    const auto instances = provider.instances("root\\cimv2", c.class_name);
    ASSERT_LT(c.index, instances.size()) << c.machine << " " << c.class_name;
    EXPECT_EQ(instances[c.index].get(c.property), c.expected)
        << c.machine << " " << c.class_name << "[" << c.index << "]." << c.property << " is "
        << as_text(instances[c.index].get(c.property)).value_or("(no text)");
  }
}

TEST(LinuxProperties, TextParsers) {
  EXPECT_EQ(parse_cache_kib("1024K\n"), 1024);
  EXPECT_EQ(parse_cache_kib("2M"), 2048);
  EXPECT_EQ(parse_cache_kib("512"), std::nullopt) << "no unit";
  EXPECT_EQ(parse_cache_kib("K"), std::nullopt);
  EXPECT_EQ(parse_cache_kib("99999999999999999999K"), std::nullopt);
  const std::string meminfo = "MemTotal:       16318412 kB\nMemAvailable:    9000 kB\nBroken: x kB\n";
  EXPECT_EQ(meminfo_kib(meminfo, "MemTotal"), 16318412);
  EXPECT_EQ(meminfo_kib(meminfo, "MemAvailable"), 9000);
  EXPECT_EQ(meminfo_kib(meminfo, "Broken"), std::nullopt);
  EXPECT_EQ(meminfo_kib(meminfo, "MemFree"), std::nullopt);
  const auto cpus = parse_cpuinfo(
      "processor : 0\ncpu MHz : 399.951\ncpu cores : 6\nsiblings : 12\n\n"
      "processor : 1\ncpu MHz : 2800\n\nprocessor : 2\ncpu MHz : 1.x\n");
  ASSERT_EQ(cpus.size(), 3u);
  EXPECT_EQ(cpus[0].mhz, 400);
  EXPECT_EQ(cpus[0].cores, 6);
  EXPECT_EQ(cpus[0].threads, 12);
  EXPECT_EQ(cpus[1].mhz, 2800);
  EXPECT_EQ(cpus[1].cores, std::nullopt);
  EXPECT_EQ(cpus[2].mhz, std::nullopt);
}

}  // namespace
}  // namespace rigview::test
