// Classes decoded from SMBIOS: the raw table when it is readable (root) and holds structures of the
// class's type, otherwise what a normal user can read: the kernel's /sys/class/dmi/id strings, the udev
// database's decoded memory modules, hwmon and the power supplies.
#include <array>

#include "scan/linux/smbios_fields.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

constexpr const char* kDmiId = "/sys/class/dmi/id/";
constexpr std::string_view kAcpiFanChip = "acpi_fan";

Value string_or_null(const std::optional<std::string>& s) {
  return s ? Value::of(*s) : Value::null();
}

// A string field of a structure: index 0 means the firmware has no string there, which reads as an
// empty text; a field past the structure's end or a dangling index cannot be read (Null).
Value string_field(const SmbiosStructure& s, std::size_t offset) {
  if (s.byte(offset) == 0) return Value::of("");
  return string_or_null(s.string(offset));
}

// Cooling device types (type 27, offset 06h, bits 4:0) by the class they belong to.
enum class Cooling { Fan, HeatPipe, Refrigeration, Other };
Cooling cooling_kind(std::uint8_t type_and_status) {
  using namespace smbios::cooling_device;
  const int type = type_and_status & kTypeMask;
  if (type == kHeatPipe) return Cooling::HeatPipe;
  if (type == kRefrigeration) return Cooling::Refrigeration;
  if (type >= kFan && type <= kPowerSupplyFan) return Cooling::Fan;
  return Cooling::Other;
}
constexpr std::array<std::string_view, 8> kCoolingNames = {
    "", "Other", "Unknown", "Fan", "Centrifugal Blower", "Chip Fan", "Cabinet Fan", "Power Supply Fan"};

std::vector<Instance> cooling(LinuxSources& src, Cooling kind, std::string_view fallback_name,
                              std::string_view property) {
  std::vector<Instance> out;
  for (const SmbiosStructure* s : src.smbios_of_type(smbios::kCoolingDevice)) {
    const std::uint8_t type = s->byte(smbios::cooling_device::kTypeAndStatus).value_or(0);
    if (cooling_kind(type) != kind) continue;
    std::string name = s->string(smbios::cooling_device::kDescription).value_or("");
    if (name.empty()) {
      const int t = type & smbios::cooling_device::kTypeMask;
      name = kind == Cooling::Fan && t < static_cast<int>(kCoolingNames.size())
                 ? std::string(kCoolingNames[t])
                 : std::string(fallback_name);
    }
    out.push_back({{std::string(property), Value::of(name)}});
  }
  return out;
}

}  // namespace

std::vector<Instance> read_baseboard(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kBaseboard)) {
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kBaseboard))
      out.push_back({{"Manufacturer", string_field(*s, smbios::baseboard::kManufacturer)}});
    return out;
  }
  if (auto vendor = src.root.text(std::string(kDmiId) + "board_vendor"))
    out.push_back({{"Manufacturer", Value::of(*vendor)}});
  return out;
}

std::vector<Instance> read_bios(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kBios)) {
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kBios))
      out.push_back({{"Name", string_field(*s, smbios::bios::kVersion)},
                     {"Manufacturer", string_field(*s, smbios::bios::kVendor)}});
    return out;
  }
  const auto vendor = src.root.text(std::string(kDmiId) + "bios_vendor");
  const auto version = src.root.text(std::string(kDmiId) + "bios_version");
  if (vendor || version)
    out.push_back({{"Name", string_or_null(version)}, {"Manufacturer", string_or_null(vendor)}});
  return out;
}

std::vector<Instance> read_system_slots(LinuxSources& src) {
  std::vector<Instance> out;
  using namespace smbios::system_slot;
  for (const SmbiosStructure* s : src.smbios_of_type(smbios::kSystemSlot)) {
    const auto usage = s->byte(kCurrentUsage);
    out.push_back({{"SlotDesignation", string_field(*s, kDesignation)},
                   {"CurrentUsage", usage ? Value::of(static_cast<int>(*usage)) : Value::null()}});
  }
  return out;
}

std::vector<Instance> read_port_connectors(LinuxSources& src) {
  std::vector<Instance> out;
  using namespace smbios::port_connector;
  for (const SmbiosStructure* s : src.smbios_of_type(smbios::kPortConnector)) {
    const auto port = s->byte(kPortType);
    out.push_back({{"ExternalReferenceDesignator", string_field(*s, kExternalDesignator)},
                   {"InternalReferenceDesignator", string_field(*s, kInternalDesignator)},
                   {"PortType", port ? Value::of(static_cast<int>(*port)) : Value::null()}});
  }
  return out;
}

std::vector<Instance> read_enclosure(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kEnclosure)) {
    using namespace smbios::enclosure;
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kEnclosure)) {
      const auto b = s->byte(kType);
      if (!b) continue;
      out.push_back({{"ChassisTypes", Value::array({Value::of(*b & kTypeMask)})},
                     {"LockPresent", Value::of((*b & kLockBit) != 0)}});
    }
    return out;
  }
  // The kernel masks the lock bit off; without the raw table no lock can be seen.
  if (auto type = src.root.number(std::string(kDmiId) + "chassis_type"))
    out.push_back({{"ChassisTypes", Value::array({Value::of(static_cast<std::int64_t>(*type))})},
                   {"LockPresent", Value::of(false)}});
  return out;
}

std::vector<Instance> read_fans(LinuxSources& src) {
  if (src.has_smbios(smbios::kCoolingDevice)) {
    auto fans = cooling(src, Cooling::Fan, "Cooling Device", "Description");
    if (!fans.empty()) return fans;
  }
  // Without cooling devices in the table: each fan hwmon sees spinning, once. The firmware's ACPI fan
  // objects mostly describe one of those same fans, so they count only on a machine whose fans no
  // monitoring chip reports; the ACPI fan driver's own hwmon chip is that same object again.
  std::vector<Instance> out;
  bool monitored = false;
  for (const HwmonChip& chip : src.hwmon_chips()) {
    if (chip.name == kAcpiFanChip) continue;
    monitored = monitored || !chip.fans.empty();
    for (std::size_t i = 0; i < chip.spinning_fans(); ++i)
      out.push_back({{"Description", Value::of("Cooling Device")}});
  }
  if (monitored) return out;
  for (const std::string& dev : src.root.list("/sys/class/thermal"))
    if (dev.rfind("cooling_device", 0) == 0 && src.root.text("/sys/class/thermal/" + dev + "/type") == "Fan")
      out.push_back({{"Description", Value::of("Cooling Device")}});
  return out;
}

std::vector<Instance> read_heat_pipes(LinuxSources& src) {
  return cooling(src, Cooling::HeatPipe, "Heat Pipe", "Name");
}

std::vector<Instance> read_refrigeration(LinuxSources& src) {
  return cooling(src, Cooling::Refrigeration, "Refrigeration", "Name");
}

namespace {

// Temperature probe locations (type 28, offset 05h, bits 4:0).
constexpr std::array<std::string_view, 16> kProbeLocations = {"",
                                                              "Other",
                                                              "Unknown",
                                                              "CPU",
                                                              "Disk",
                                                              "Peripheral Bay",
                                                              "System Management Module",
                                                              "Motherboard",
                                                              "Memory Module",
                                                              "CPU Module",
                                                              "Power Unit",
                                                              "Add-in Card",
                                                              "Front Panel Board",
                                                              "Back Panel Board",
                                                              "Power System Board",
                                                              "Drive Back Plane"};

// hwmon chip names -> where their sensors sit, so the probe's description says cpu, motherboard or case.
struct ChipPlace {
  std::string_view chip_prefix;
  std::string_view description;
};
constexpr std::array<ChipPlace, 14> kChipPlaces = {{
    {"coretemp", "CPU Thermal Probe"},
    {"k10temp", "CPU Thermal Probe"},
    {"k8temp", "CPU Thermal Probe"},
    {"zenpower", "CPU Thermal Probe"},
    {"cpu_thermal", "CPU Thermal Probe"},
    {"via_cputemp", "CPU Thermal Probe"},
    {"acpitz", "Motherboard Thermal Probe"},
    {"nct6", "Motherboard Thermal Probe"},
    {"it87", "Motherboard Thermal Probe"},
    {"it86", "Motherboard Thermal Probe"},
    {"w83", "Motherboard Thermal Probe"},
    {"f71", "Motherboard Thermal Probe"},
    {"pch_", "Motherboard Thermal Probe"},
    {"dell_smm", "Case Thermal Probe"},
}};

}  // namespace

std::vector<Instance> read_temperature_probes(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kTemperatureProbe)) {
    using namespace smbios::temperature_probe;
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kTemperatureProbe)) {
      std::string d = s->string(kDescription).value_or("");
      if (d.empty()) {
        const int loc = s->byte(kLocationAndStatus).value_or(kLocationUnknown) & kLocationMask;
        d = std::string(loc < static_cast<int>(kProbeLocations.size()) ? kProbeLocations[loc] : "Unknown") +
            " Temperature Probe";
      }
      out.push_back({{"Description", Value::of(d)}});
    }
    if (!out.empty()) return out;
  }
  // One probe per hwmon chip with temperature inputs, described by where such a chip sits.
  for (const HwmonChip& chip : src.hwmon_chips()) {
    if (!chip.has_temperature) continue;
    for (const ChipPlace& p : kChipPlaces)
      if (chip.name.starts_with(p.chip_prefix)) {
        out.push_back({{"Description", Value::of(std::string(p.description))}});
        break;
      }
  }
  return out;
}

std::vector<Instance> read_motherboard(LinuxSources&) {
  return {{{"Description", Value::of("Motherboard")}}};
}

std::vector<Instance> read_portable_batteries(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kPortableBattery)) {
    for (std::size_t i = 0; i < src.smbios_of_type(smbios::kPortableBattery).size(); ++i)
      out.push_back({{"Description", Value::of("Portable Battery")}});
    return out;
  }
  for (const PowerSupply& supply : src.power_supplies())
    if (supply.is_system_battery()) out.push_back({{"Description", Value::of("Portable Battery")}});
  return out;
}

}  // namespace rigview
