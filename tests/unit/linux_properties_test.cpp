// The properties the Linux provider fills beside the scan's own, on the recorded machines: each value
// read from its source, and a property whose source the machine lacks left out.
#include <gtest/gtest.h>

#include <limits>

#include "scan/linux/hypervisor.h"
#include "scan/linux/linux_provider.h"
#include "scan/linux/proc_text.h"
#include "scan/linux/properties.h"
#include "scan/linux/sysfs_text.h"

namespace rigview::test {
namespace {

using wmi::Value;

// Each case's machine name is appended to this folder, so a name such as variants/usb_disks
// reaches a nested recorded root.
const std::string kSysroots = std::string(RIGVIEW_TEST_DATA) + "/sysroots/";

// Helpers build the expected Value: text from a C string, and numbers passed as std::int64_t
// whatever type the literal had.
Value text(const char* s) {
  return Value::of(s);
}
Value number(long long n) {
  return Value::of(static_cast<std::int64_t>(n));
}

// One expectation: which recorded machine, which class, which instance and which property, and the
// value it must carry.
struct Case {
  const char* machine;
  const char* class_name;
  std::size_t index;  // the instance, in enumeration order
  const char* property;
  Value expected;  // Value::missing(): the property is absent
};

// Every case looks up one property of one instance by name; indexes follow the provider's
// enumeration order, so changing that order moves every index below.
TEST(LinuxProperties, SelectStarCarriesWhatTheMachineStates) {
  // Several expected values are written as the conversion they check: Size is 3907029168 sectors
  // of 512 bytes, the same 65536000 figure appears in KiB as TotalVisibleMemorySize and times 1024
  // as TotalPhysicalMemory, memory capacities are shifts by 30 bits for GiB, and a charge in µAh
  // times a voltage in µV is 10^-12 Wh, so that product is divided by 10^9 to give mWh.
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
      // Named as the kernel and lspci name them: SATA not "IDE", a virtio disk by its PCI function.
      {"desktop", "Win32_DiskDrive", 1, "InterfaceType", text("SATA")},
      {"vm", "Win32_DiskDrive", 0, "Model", text("Virtio 1.0 block device")},
      {"vm", "Win32_DiskDrive", 0, "InterfaceType", text("SCSI")},
      {"variants/usb_disks", "Win32_DiskDrive", 0, "MediaType", text("External hard disk media")},
      {"variants/usb_disks", "Win32_DiskDrive", 2, "MediaType", text("Removable Media")},
      {"variants/emmc_and_sd", "Win32_DiskDrive", 0, "MediaType", text("Fixed hard disk media")},
      {"variants/emmc_and_sd", "Win32_DiskDrive", 0, "DeviceID", text("/dev/mmcblk0")},
      {"variants/emmc_and_sd", "Win32_DiskDrive", 1, "DeviceID", text("/dev/mmcblk1")},  // no boot areas
      {"variants/emmc_and_sd", "Win32_DiskDrive", 1, "MediaType", text("Removable Media")},
      {"desktop", "Win32_SCSIController", 0, "Name", text("Sandisk Corp WD Black SN850X NVMe SSD")},
      // Processors: sysfs topology, caches counted once per sharing group, cpufreq in MHz.
      {"desktop", "Win32_Processor", 0, "DeviceID", text("CPU0")},
      {"desktop", "Win32_Processor", 0, "NumberOfCores", number(4)},
      {"desktop", "Win32_Processor", 0, "NumberOfLogicalProcessors", number(8)},
      {"desktop", "Win32_Processor", 0, "L2CacheSize", number(4 * 2048)},
      {"desktop", "Win32_Processor", 0, "L3CacheSize", number(30720)},
      {"desktop", "Win32_Processor", 0, "MaxClockSpeed", number(5400)},
      {"desktop", "Win32_Processor", 0, "CurrentClockSpeed", number(3400)},
      {"desktop", "Win32_Processor", 0, "Manufacturer", text("Intel Corp.")},  // as lshw names it
      {"laptop", "Win32_Processor", 0, "Manufacturer", text("Advanced Micro Devices [AMD]")},
      {"variants/arm64_board", "Win32_Processor", 0, "Manufacturer", text("ARM")},
      {"variants/arm64_board", "Win32_Processor", 0, "Name", text("ARM Cortex-A76")},
      {"variants/arm64_board", "Win32_BaseBoard", 0, "Product", text("Raspberry Pi 5 Model B Rev 1.0")},
      {"variants/arm64_board", "Win32_ComputerSystem", 0, "Model", text("Raspberry Pi 5 Model B Rev 1.0")},
      {"variants/arm64_board", "Win32_VideoController", 1, "InstalledDisplayDrivers", text("vc4-drm")},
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
      // Video: the driver and its module version, the preferred mode of the connected output, and the
      // memory only amdgpu states.
      {"desktop", "Win32_VideoController", 0, "Name", text("NVIDIA GeForce RTX 4070")},
      {"desktop", "Win32_VideoController", 0, "InstalledDisplayDrivers", text("nvidia")},
      {"desktop", "Win32_VideoController", 0, "DriverVersion", text("550.120")},
      {"desktop", "Win32_VideoController", 0, "CurrentHorizontalResolution", number(2560)},
      {"desktop", "Win32_VideoController", 0, "CurrentVerticalResolution", number(1440)},
      {"desktop", "Win32_VideoController", 0, "AdapterRAM", Value::missing()},
      {"desktop", "Win32_VideoController", 0, "PNPDeviceID", text("PCI\\VEN_10DE&DEV_2786\\0000:01:00.0")},
      {"modern_desktop", "Win32_VideoController", 0, "AdapterRAM", number(8LL << 30)},
      {"modern_desktop", "Win32_VideoController", 0, "DriverVersion", Value::missing()},  // in-tree: none
      {"modern_desktop", "Win32_VideoController", 0, "CurrentHorizontalResolution", Value::missing()},
      // Fans seen by hwmon: the rpm reading, the chip's target and the label when there are any.
      {"modern_desktop", "Win32_Fan", 0, "CurrentReading", number(612)},
      {"modern_desktop", "Win32_Fan", 0, "DesiredSpeed", number(600)},
      {"modern_desktop", "Win32_Fan", 0, "Name", Value::missing()},
      {"modern_desktop", "Win32_Fan", 1, "DesiredSpeed", Value::missing()},
      {"modern_laptop", "Win32_Fan", 0, "Name", text("Processor Fan")},
      {"modern_desktop", "Win32_Fan", 3, "CurrentReading", number(0)},  // the graphics card's, at rest
      {"modern_laptop", "Win32_Fan", 0, "CurrentReading", number(2980)},
      // Temperature probes in tenths of a degree Celsius: hwmon's first channel, or the firmware's limits.
      {"modern_desktop", "Win32_TemperatureProbe", 0, "Name", text("Package id 0")},
      {"modern_desktop", "Win32_TemperatureProbe", 0, "CurrentReading", number(360)},
      {"modern_desktop", "Win32_TemperatureProbe", 0, "UpperThresholdNonCritical", number(800)},
      {"modern_desktop", "Win32_TemperatureProbe", 0, "UpperThresholdCritical", number(1000)},
      {"modern_desktop", "Win32_TemperatureProbe", 1, "Name", text("nct6799")},
      {"modern_desktop", "Win32_TemperatureProbe", 1, "UpperThresholdCritical", Value::missing()},
      {"desktop", "Win32_TemperatureProbe", 0, "MaxReadable", number(1000)},
      {"desktop", "Win32_TemperatureProbe", 0, "MinReadable", number(0)},
      {"desktop", "Win32_TemperatureProbe", 0, "NominalReading", number(450)},
      {"desktop", "Win32_TemperatureProbe", 1, "MaxReadable", Value::missing()},
      {"desktop", "Win32_TemperatureProbe", 0, "CurrentReading", Value::missing()},  // the table has none
      // Firmware and system identity: the SMBIOS records as root, /sys/class/dmi/id as a user.
      {"desktop", "Win32_Bios", 0, "SMBIOSBIOSVersion", text("1.A0")},
      {"desktop", "Win32_Bios", 0, "ReleaseDate", text("20240314000000.000000+000")},
      {"desktop", "Win32_Bios", 0, "SerialNumber", Value::missing()},
      {"laptop", "Win32_Bios", 0, "ReleaseDate", text("20230719000000.000000+000")},
      {"laptop", "Win32_Bios", 0, "SerialNumber", Value::missing()},  // product_serial: root only
      {"desktop", "Win32_BaseBoard", 0, "Product", text("PRO Z790-P WIFI (MS-7E06)")},
      {"desktop", "Win32_BaseBoard", 0, "Version", Value::missing()},
      {"laptop", "Win32_BaseBoard", 0, "Product", text("21A0CTO1WW")},
      {"desktop", "Win32_ComputerSystem", 0, "Manufacturer", text("Micro-Star International Co., Ltd.")},
      {"desktop", "Win32_ComputerSystem", 0, "Model", text("MS-7E06")},
      {"desktop", "Win32_ComputerSystem", 0, "TotalPhysicalMemory", number(65536000LL * 1024)},
      {"desktop", "Win32_ComputerSystem", 0, "NumberOfLogicalProcessors", number(8)},
      {"desktop", "Win32_ComputerSystem", 0, "Name", text("tower")},
      {"laptop", "Win32_ComputerSystem", 0, "Model", text("21A0CTO1WW")},
      {"laptop", "Win32_ComputerSystem", 0, "SystemFamily", text("ThinkPad P14s Gen 2a")},
      {"laptop", "Win32_ComputerSystem", 0, "TotalPhysicalMemory", Value::missing()},
      // The hypervisor, as lscpu names it: the guest's paravirtual clock, else the firmware's maker.
      {"vm", "Win32_ComputerSystem", 0, "HypervisorPresent", Value::of(true)},
      {"vm", "Win32_ComputerSystem", 0, "Hypervisor", text("KVM")},
      {"vm", "Win32_ComputerSystem", 0, "Name", text("vm1")},
      {"variants/qemu_kvm_guest", "Win32_ComputerSystem", 0, "Hypervisor", text("KVM")},
      {"variants/hyperv_guest", "Win32_ComputerSystem", 0, "Hypervisor", text("Hyper-V")},
      {"variants/hyperv_guest", "Win32_ComputerSystem", 0, "HypervisorPresent", Value::of(true)},
      {"desktop", "Win32_ComputerSystem", 0, "HypervisorPresent", Value::of(false)},
      {"desktop", "Win32_ComputerSystem", 0, "Hypervisor", Value::missing()},
      {"desktop", "Win32_OperatingSystem", 0, "Version", text("6.1.0-25-amd64")},
      {"desktop", "Win32_OperatingSystem", 0, "OSArchitecture", text("64-bit")},
      {"desktop", "Win32_OperatingSystem", 0, "TotalVisibleMemorySize", number(65536000)},
      {"desktop", "Win32_OperatingSystem", 0, "FreePhysicalMemory", number(32768000)},
      {"vm", "Win32_OperatingSystem", 0, "Version", Value::missing()},
      // Batteries from power_supply: capacities in mWh, charge in percent.
      {"laptop", "Win32_Battery", 0, "DeviceID", text("BAT0")},
      {"laptop", "Win32_Battery", 0, "Name", text("5B10W13975")},
      {"laptop", "Win32_Battery", 0, "DesignCapacity", number(51000)},
      {"laptop", "Win32_Battery", 0, "FullChargeCapacity", number(45900)},
      {"laptop", "Win32_Battery", 0, "EstimatedChargeRemaining", number(87)},
      {"laptop", "Win32_PortableBattery", 0, "Manufacturer", text("SMP")},
      {"modern_laptop", "Win32_Battery", 0, "DesignCapacity", Value::missing()},
      // Charge (µAh) times the design voltage (µV).
      {"variants/charge_battery", "Win32_Battery", 0, "DesignCapacity", number(55440)},
      {"variants/charge_battery", "Win32_Battery", 0, "FullChargeCapacity", number(51975)},
      {"variants/charge_battery", "Win32_Battery", 0, "EstimatedChargeRemaining", number(64)},
      // Storage controllers: the PCI ids and the bound driver.
      {"vm", "Win32_SCSIController", 0, "PNPDeviceID", text("PCI\\VEN_1AF4&DEV_1042\\0000:00:02.0")},
      {"vm", "Win32_SCSIController", 0, "DriverName", text("virtio-pci")},
  };
  // A provider is constructed for each case from that case's recorded root, and instances are
  // asked for in the root\cimv2 namespace.
  for (const Case& c : cases) {
    LinuxProvider provider(kSysroots + c.machine);
    const auto instances = provider.instances("root\\cimv2", c.class_name);
    // ASSERT_LT ends the test at the first case whose instance is out of range, so the indexing
    // below never reads past the vector.
    ASSERT_LT(c.index, instances.size()) << c.machine << " " << c.class_name;
    // Value equality covers absence too: a property left out must equal Value::missing(), and on
    // failure the actual value is printed as text, or as (no text) when it has none.
    EXPECT_EQ(instances[c.index].get(c.property), c.expected)
        << c.machine << " " << c.class_name << "[" << c.index << "]." << c.property << " is "
        << as_text(instances[c.index].get(c.property)).value_or("(no text)");
  }
}

// The vendor and product are judged together: the same vendor gives Hyper-V for its virtual
// machine product and nothing for its laptop, and empty strings give nothing.
TEST(LinuxProperties, HypervisorOfFirmware) {
  const struct {
    std::string_view vendor, product;
    // nullopt means the firmware names no hypervisor.
    std::optional<std::string_view> name;
  } cases[] = {
      {"QEMU", "Standard PC (Q35 + ICH9, 2009)", "QEMU"},
      {"VMware, Inc.", "VMware Virtual Platform", "VMware"},
      {"innotek GmbH", "VirtualBox", "VirtualBox"},
      {"Microsoft Corporation", "Virtual Machine", "Hyper-V"},
      {"Microsoft Corporation", "Surface Laptop 5", std::nullopt},  // a real machine of the same maker
      {"Xen", "HVM domU", "Xen"},
      {"Amazon EC2", "m5.large", "Amazon EC2"},
      {"Dell Inc.", "XPS 13 9310", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(hypervisor_of_firmware(c.vendor, c.product), c.name) << c.vendor;
}

// Each parser gives nullopt for malformed or absent input instead of a default number.
TEST(LinuxProperties, TextParsers) {
  // A trailing newline, as sysfs files end, is tolerated, and the K suffix gives the number
  // unchanged.
  EXPECT_EQ(parse_cache_kib("1024K\n"), 1024);
  // M multiplies by 1024, so 2M is 2048 KiB.
  EXPECT_EQ(parse_cache_kib("2M"), 2048);
  // A number without a unit is refused instead of being taken as KiB, and a unit without digits is
  // refused likewise.
  EXPECT_EQ(parse_cache_kib("512"), std::nullopt) << "no unit";
  EXPECT_EQ(parse_cache_kib("K"), std::nullopt);
  // Twenty digits overflow the integer, and the parser must report nothing instead of a wrapped
  // value.
  EXPECT_EQ(parse_cache_kib("99999999999999999999K"), std::nullopt);
  // Fields are found by name with whitespace between the colon and the number; a non-numeric value
  // and an absent field both give nullopt.
  const std::string meminfo = "MemTotal:       16318412 kB\nMemAvailable:    9000 kB\nBroken: x kB\n";
  // 16318412 is read straight from the MemTotal line, in kB as the file states.
  EXPECT_EQ(meminfo_kib(meminfo, "MemTotal"), 16318412);
  EXPECT_EQ(meminfo_kib(meminfo, "MemAvailable"), 9000);
  EXPECT_EQ(meminfo_kib(meminfo, "Broken"), std::nullopt);
  EXPECT_EQ(meminfo_kib(meminfo, "MemFree"), std::nullopt);
  // Processor blocks are separated by blank lines; each block gives one entry holding only the
  // fields it states.
  const auto cpus = parse_cpuinfo(
      "processor : 0\ncpu MHz : 399.951\ncpu cores : 6\nsiblings : 12\n\n"
      "processor : 1\ncpu MHz : 2800\nflags : fpu hypervisorx\n\nprocessor : 2\ncpu MHz : 1.x\n"
      "flags : fpu hypervisor lm\n");
  ASSERT_EQ(cpus.size(), 3u);
  // 399.951 MHz becomes 400, so the value is rounded to nearest and not truncated.
  EXPECT_EQ(cpus[0].mhz, 400);
  EXPECT_EQ(cpus[0].cores, 6);
  // siblings is read as the thread count and cpu cores as the core count.
  EXPECT_EQ(cpus[0].threads, 12);
  // 2800 without a decimal point is read as well as 399.951.
  EXPECT_EQ(cpus[1].mhz, 2800);
  // The second block has no cpu cores line, so cores stays empty instead of taking block 0's 6.
  EXPECT_EQ(cpus[1].cores, std::nullopt);
  // 1.x is not a number, so only the MHz field is dropped; the block itself still counts toward
  // the three entries.
  EXPECT_EQ(cpus[2].mhz, std::nullopt);
  EXPECT_FALSE(cpus[1].hypervisor) << "a flag is a whole word";
  // In the third block the flag sits between other words, so a match is not tied to the line's
  // start or end.
  EXPECT_TRUE(cpus[2].hypervisor);
}

// Unit conversions of sysfs numbers: only a positive number converts, and only when the product fits.
TEST(LinuxProperties, ScaledPositive) {
  // The largest input that still fits after multiplying by 1024 is kMax / 1024; one more
  // overflows.
  constexpr long long kMax = std::numeric_limits<long long>::max();
  // Each case gives the input, the factor and divisor, and the result, nullopt when nothing
  // converts.
  const struct {
    std::optional<long long> number;
    // Division truncates: 500 / 1000 gives 0, which is still returned as a value, while zero,
    // negative and absent inputs give nullopt.
    long long multiply, divide;
    // (kMax / 1024) × 1024 fits in long long, but adding one to the input makes the product exceed
    // kMax, and that overflow is reported as nullopt.
    std::optional<long long> scaled;
  } cases[] = {
      {2048, 512, 1, 1048576},
      {1000, 1'000'000, 1, 1'000'000'000},
      {52000000, 1, 1000, 52000},
      {500, 1, 1000, 0},  // a positive reading below one unit rounds down, and still counts
      {0, 1024, 1, std::nullopt},
      {-1, 1'000'000, 1, std::nullopt},
      {std::nullopt, 1024, 1, std::nullopt},
      {kMax / 1024, 1024, 1, kMax / 1024 * 1024},
      {kMax / 1024 + 1, 1024, 1, std::nullopt},
  };
  // An absent input is printed as -999, so that case can be told apart in a failure message.
  for (const auto& c : cases)
    EXPECT_EQ(scaled_positive(c.number, c.multiply, c.divide), c.scaled)
        << c.number.value_or(-999) << " * " << c.multiply << " / " << c.divide;
}

TEST(LinuxProperties, ModesAndDates) {
  // Only the first line is read, giving the first listed mode as width and height.
  EXPECT_EQ(parse_mode("1920x1080\n1280x720\n"), (std::pair{1920LL, 1080LL}));
  // A trailing i is accepted, while the list below refuses a trailing p, a zero side, a missing
  // side and a side of 99999999.
  EXPECT_EQ(parse_mode("720x480i"), (std::pair{720LL, 480LL}));
  for (const char* bad : {"", "x", "1920x", "0x1080", "1920x1080p", "99999999x1"})
    EXPECT_EQ(parse_mode(bad), std::nullopt) << bad;
  // The month/day/year text is reordered into the CIM datetime form, year first, with a zero time
  // and a +000 offset.
  EXPECT_EQ(cim_date("03/14/2024"), "20240314000000.000000+000");
  // A two-digit year of 99 is placed in the 1900s.
  EXPECT_EQ(cim_date("12/31/99"), "19991231000000.000000+000");
  // Refused: a year-first form, month 13, a one-digit month, a three-digit year, and letters in
  // place of digits.
  for (const char* bad : {"", "2024-03-14", "13/01/2024", "1/14/2024", "03/14/202", "ab/cd/efgh"})
    EXPECT_EQ(cim_date(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace rigview::test
