// Cooling devices and temperature probes: SMBIOS types 27 and 28 when the table is readable (root) and
// holds them, otherwise the hardware-monitoring chips (hwmon) and the firmware's ACPI fans.
#include <array>

#include "scan/linux/properties.h"
#include "scan/linux/smbios_fields.h"
#include "scan/linux/sources.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

constexpr std::string_view kAcpiFanChip = "acpi_fan";

// Monitoring chips of boards (Super I/O and the like): they report every fan header, used or not.
constexpr std::array<std::string_view, 14> kBoardMonitors = {"nct",    "it8",  "it87",   "w83",     "f71",
                                                             "f75",    "sch5", "smsc47", "dme1737", "pc87",
                                                             "vt1211", "lm8",  "adt7",   "emc2"};

bool is_board_monitor(std::string_view chip) {
  for (const std::string_view prefix : kBoardMonitors)
    if (chip.starts_with(prefix)) return true;
  return false;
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

std::vector<Instance> read_fans(LinuxSources& src) {
  if (src.has_smbios(smbios::kCoolingDevice)) {
    auto fans = cooling(src, Cooling::Fan, "Cooling Device", "Description");
    if (!fans.empty()) return fans;
  }
  // Without cooling devices in the table: each fan hwmon sees, once; a stopped one too (laptops stop
  // theirs at idle), except on a board's monitoring chip, whose headers with nothing on them read 0.
  // The firmware's ACPI fan objects mostly describe one of those same fans, so they count only on a
  // machine where no monitoring chip shows a fan; the ACPI fan driver's own hwmon chip is that same
  // object again.
  std::vector<Instance> out;
  for (const HwmonChip& chip : src.hwmon_chips()) {
    if (chip.name == kAcpiFanChip) continue;
    const bool board_headers = is_board_monitor(chip.name);
    for (const HwmonChip::Fan& fan : chip.fans) {
      if (fan.rpm < 0 || (fan.rpm == 0 && board_headers)) continue;
      Instance f{{"Description", Value::of("Cooling Device")}};
      add_text(f, "Name", fan.label);
      // The measured speed in rpm. The fan class has no reading of its own; the name is the one the
      // numeric sensors use for theirs.
      f.set("CurrentReading", Value::of(static_cast<std::int64_t>(fan.rpm)));
      add_positive(f, "DesiredSpeed", fan.target);
      out.push_back(std::move(f));
    }
  }
  if (!out.empty()) return out;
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

// Temperatures in tenths of a degree Celsius, the unit the firmware's probe records use.
std::optional<long long> tenths_from_millidegrees(std::optional<long long> millidegrees) {
  if (!millidegrees) return std::nullopt;
  return *millidegrees / 100;
}

void add_probe_limits(Instance& probe, const SmbiosStructure& s) {
  using namespace smbios::temperature_probe;
  constexpr std::array<std::pair<std::string_view, std::size_t>, 3> kFields = {
      {{"MaxReadable", kMaximum}, {"MinReadable", kMinimum}, {"NominalReading", kNominal}}};
  for (const auto& [property, offset] : kFields) {
    const auto v = s.word(offset);
    if (v && *v != kUnknownValue) add_integer(probe, property, static_cast<std::int16_t>(*v));
  }
}

// The chip's first temperature channel: its label, reading and limits.
void add_chip_reading(Instance& probe, const HwmonChip& chip) {
  for (const HwmonChip::Temperature& t : chip.temperatures) {
    if (!t.input) continue;
    add_text(probe, "Name", t.label.empty() ? chip.name : t.label);
    add_integer(probe, "CurrentReading", tenths_from_millidegrees(t.input));
    add_integer(probe, "UpperThresholdNonCritical", tenths_from_millidegrees(t.max));
    add_integer(probe, "UpperThresholdCritical", tenths_from_millidegrees(t.crit));
    return;
  }
}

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
      Instance probe{{"Description", Value::of(d)}};
      add_probe_limits(probe, *s);
      out.push_back(std::move(probe));
    }
    if (!out.empty()) return out;
  }
  // One probe per hwmon chip with temperature inputs, described by where such a chip sits.
  for (const HwmonChip& chip : src.hwmon_chips()) {
    if (!chip.has_temperature) continue;
    for (const ChipPlace& p : kChipPlaces)
      if (chip.name.starts_with(p.chip_prefix)) {
        Instance probe{{"Description", Value::of(std::string(p.description))}};
        add_chip_reading(probe, chip);
        out.push_back(std::move(probe));
        break;
      }
  }
  return out;
}

}  // namespace rigview
