/*
 * Builds the list of sensor sources from five sysfs areas: hwmon chips, power-supply batteries,
 * ACPI thermal zones, per-CPU cpufreq clocks and powercap RAPL zones. Each add_ function appends
 * Source records to one shared vector, filling in the key, the file to read, the owning part, the
 * label, the unit, the divisor and any limits. Names and limits are read once during discovery.
 * The topology string concatenates the same folders' listings, so a caller can tell when discovery
 * needs to run again.
 */
#include "sensors/discover.h"

#include <algorithm>
#include <array>
#include <optional>

#include "scan/linux/sources.h"
#include "scan/linux/sysfs_text.h"
#include "sensors/channels.h"

namespace rigview::sensors {
namespace {

constexpr const char* kHwmon = "/sys/class/hwmon";
constexpr const char* kPowerSupply = "/sys/class/power_supply";
constexpr const char* kThermal = "/sys/class/thermal";
constexpr const char* kCpus = "/sys/devices/system/cpu";
constexpr const char* kPowercap = "/sys/class/powercap";

// An empty path means the chip has no such attribute. Unreadable or non-integer text also gives no
// limit. For example, "95000" with divisor 1000 gives 95.
std::optional<double> limit(const SysRoot& root, const std::string& path, double divisor) {
  if (path.empty()) return std::nullopt;
  const auto text = root.text(path);
  return text ? scaled_value(*text, divisor) : std::nullopt;
}

// Chips write "no limit" as absolute zero or as the largest value their register holds (an NVMe
// drive's 65535 K): a temperature limit outside what a part can meet is not set.
std::optional<double> temperature_limit(std::optional<double> value) {
  // Values of -273 or below, and 1000 or above, are treated as unset; a value of 85 passes through
  // unchanged.
  if (value && (*value <= -273 || *value >= 1000)) return std::nullopt;
  return value;
}

std::string base_name(const std::string& path) {
  // When the path has no slash, rfind returns npos, and npos + 1 wraps to 0, so the whole string
  // is returned.
  return path.substr(path.rfind('/') + 1);
}

// "nvme0", "cpu12": the number after the prefix, for ordering entries as numbers.
long long entry_number(const std::string& entry, std::string_view prefix) {
  // "hwmon10" gives 10, so it sorts after "hwmon9", where plain string order would put it first. A
  // suffix that is not a whole number gives -1, which sorts first.
  return parse_whole(std::string_view(entry).substr(prefix.size())).value_or(-1);
}

// The processor package an hwmon chip's device stands for: coretemp.N, or the AMD northbridge function
// at PCI device 18h + N.
std::string cpu_package(const std::string& device) {
  const std::string base = base_name(device);
  // "coretemp.1" becomes "1", taking everything after the 9-character "coretemp." prefix.
  if (base.starts_with("coretemp.")) return base.substr(9);
  // In a PCI name such as "0000:00:19.3", characters 8 and 9 are the hex device number: 0x18 gives
  // package "0" and 0x19 gives "1".
  if (is_pci_function_name(base) && base.size() >= 10)
    if (const auto slot = parse_whole(std::string_view(base).substr(8, 2), 16); slot && *slot >= 0x18)
      return std::to_string(*slot - 0x18);
  // Any other device, including an empty path, counts as package "0".
  return "0";
}

void name_drive(const SysRoot& root, const std::string& device, Part& part) {
  std::string dev = device;
  const std::string base = base_name(device);
  if (is_pci_function_name(base)) {  // older kernels hang an NVMe drive's chip on the PCI function
    const auto controllers = root.list(device + "/nvme");
    // If no controller is listed, the part keeps an empty id and model.
    if (controllers.empty()) return;
    dev = device + "/nvme/" + controllers.front();
  }
  // An NVMe controller such as "nvme0" is its own id. A drivetemp disk takes the first name under
  // block, such as "sda". Anything else falls back to the folder's name.
  if (is_numbered(base_name(dev), "nvme")) {
    part.id = base_name(dev);
  } else if (const auto disks = root.list(dev + "/block"); !disks.empty()) {  // drivetemp: a SCSI disk
    part.id = disks.front();
  } else {
    part.id = base_name(dev);
  }
  part.model = clean_text(root.text(dev + "/model").value_or(""));
}

Part hwmon_part(const SysRoot& root, const DeviceNames& names, const std::string& chip,
                const std::string& device) {
  // The part starts with only its kind, chosen from the chip name; id and model start empty.
  Part part{chip_part_kind(chip), {}, {}};
  switch (part.kind) {
    case PartKind::Cpu:
      part.id = cpu_package(device);
      break;
    case PartKind::Gpu:
      part.id = base_name(device);
      // GPU models come from the udev properties of the PCI function, looked up under "+pci:" plus
      // the address, then shortened by marketing_name. Non-PCI GPU devices keep only an id.
      if (is_pci_function_name(part.id)) {
        const auto props = names.udev("+pci:" + part.id);
        if (const auto it = props.find("ID_MODEL_FROM_DATABASE"); it != props.end())
          part.model = clean_text(marketing_name(it->second));
      }
      break;
    case PartKind::Drive:
      name_drive(root, device, part);
      break;
    case PartKind::Memory:
      part.id = base_name(device);  // the module's I2C address, "0-0050"
      break;
    // Board, system, battery and unknown chips are identified by their chip name.
    default:
      part.id = chip;
  }
  return part;
}

void add_hwmon(const SysRoot& root, const DeviceNames& names, std::vector<Source>& out) {
  auto entries = root.list(kHwmon);
  // Entries are sorted by their hwmon number, so chips are always visited in numeric order.
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return entry_number(a, "hwmon") < entry_number(b, "hwmon");
  });
  for (const std::string& entry : entries) {
    const std::string dir = std::string(kHwmon) + "/" + entry + "/";
    // The chip name comes from the name file, with the folder name as a fallback.
    const std::string chip = clean_text(root.text(dir + "name").value_or(entry));
    // This is the device link's target, or empty when the chip has none; cpu_package then gives
    // "0".
    const std::string device = root.resolve(dir + "device").value_or("");
    // Batteries and thermal zones register chips of their own: their readings come from their classes.
    if (device.find("/power_supply/") != std::string::npos ||
        device.find("/thermal_zone") != std::string::npos)
      continue;
    const Part part = hwmon_part(root, names, chip, device);
    for (const HwmonChannel& c : hwmon_channels(root.list(dir))) {
      // A channel whose enable file reads 0 is switched off and gets no source.
      if (!c.enable_file.empty() && root.number(dir + c.enable_file) == 0) continue;
      Source s;
      s.file = dir + c.value_file;
      s.key = chip + "@" + s.file;  // hwmon numbers are handed out again when a chip comes and goes
      s.part = part;
      s.chip = chip;
      if (!c.label_file.empty()) s.label = clean_text(root.text(dir + c.label_file).value_or(""));
      // A channel with no label, or an empty one, is labelled by its name, such as "temp2".
      if (s.label.empty()) s.label = c.name;
      s.unit = c.unit;
      s.divisor = c.divisor;
      // Each limit uses the channel's own divisor, so it is in the same unit as the reading.
      s.limits = {limit(root, c.min_file.empty() ? "" : dir + c.min_file, c.divisor),
                  limit(root, c.max_file.empty() ? "" : dir + c.max_file, c.divisor),
                  limit(root, c.crit_file.empty() ? "" : dir + c.crit_file, c.divisor)};
      // Only temperatures get the out-of-range filter; other units keep whatever the chip reports.
      if (s.unit == Unit::Celsius)
        for (auto* l : {&s.limits.min, &s.limits.max, &s.limits.crit}) *l = temperature_limit(*l);
      out.push_back(std::move(s));
    }
  }
}

// A battery's attributes, in the kernel's micro-units, with the attributes that bound them.
struct BatteryField {
  std::string_view file, label;
  Unit unit;
  double divisor;
  std::string_view min_file, max_file;
};
// The divisors convert kernel micro-units into the stated unit. Temperature is in tenths of a
// degree, so 305 gives 30.5 °C.
constexpr std::array<BatteryField, 8> kBatteryFields = {{
    {"voltage_now", "voltage", Unit::Volt, 1e6, "voltage_min_design", "voltage_max_design"},
    {"current_now", "current", Unit::Ampere, 1e6, "", ""},
    {"power_now", "power", Unit::Watt, 1e6, "", ""},
    {"charge_now", "charge", Unit::AmpereHour, 1e6, "", "charge_full"},
    {"energy_now", "energy", Unit::WattHour, 1e6, "", "energy_full"},
    {"capacity", "level", Unit::Percent, 1, "", ""},
    {"cycle_count", "cycles", Unit::Count, 1, "", ""},
    {"temp", "temperature", Unit::Celsius, 10, "temp_min", "temp_max"},
}};
// Lost capacity: the full charge against the design's, in energy or in charge (drivers give one).
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kWearFiles = {
    {{"energy_full", "energy_full_design"}, {"charge_full", "charge_full_design"}}};

void add_batteries(const SysRoot& root, std::vector<Source>& out) {
  for (const std::string& name : root.list(kPowerSupply)) {
    const std::string dir = std::string(kPowerSupply) + "/" + name + "/";
    const PowerSupply supply{root.text(dir + "type"), root.text(dir + "scope"), root.text(dir + "present")};
    // Only batteries that are present and belong to the system are kept.
    if (!supply.is_system_battery() || !supply.is_present()) continue;
    const auto files = root.list(dir);
    // binary_search only works if root.list returns names in sorted order.
    const auto has = [&](std::string_view f) { return std::binary_search(files.begin(), files.end(), f); };
    const Part part{PartKind::Battery, clean_text(name),
                    clean_text(root.text(dir + "model_name").value_or(""))};
    // Each battery reading is keyed by its own file path.
    auto source = [&](std::string_view file, std::string_view label, Unit unit) {
      Source s;
      s.key = s.file = dir + std::string(file);
      s.part = part;
      s.chip = "power_supply";
      s.label = label;
      s.unit = unit;
      return s;
    };
    for (const BatteryField& f : kBatteryFields) {
      if (!has(f.file)) continue;
      Source s = source(f.file, f.label, f.unit);
      s.divisor = f.divisor;
      if (!f.min_file.empty() && has(f.min_file))
        s.limits.min = limit(root, dir + std::string(f.min_file), f.divisor);
      if (!f.max_file.empty() && has(f.max_file))
        s.limits.max = limit(root, dir + std::string(f.max_file), f.divisor);
      out.push_back(std::move(s));
    }
    // The first pair with both files present wins, so energy is preferred over charge and at most
    // one wear reading is added per battery.
    for (const auto& [full, design] : kWearFiles)
      if (has(full) && has(design)) {
        Source s = source(full, "wear", Unit::Percent);
        // The suffix gives the wear reading a key that differs from its plain file path.
        s.key += "#wear";
        s.method = Method::Wear;
        // The design-capacity file is read again at every refresh and divided into the full
        // charge.
        s.aux_file = dir + std::string(design);
        out.push_back(std::move(s));
        break;
      }
  }
}

void add_thermal_zones(const SysRoot& root, std::vector<Source>& out) {
  auto entries = root.list(kThermal);
  // Only thermal_zoneN entries are kept; other entries in the thermal class are dropped.
  std::erase_if(entries, [](const std::string& e) { return !is_numbered(e, "thermal_zone"); });
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return entry_number(a, "thermal_zone") < entry_number(b, "thermal_zone");
  });
  for (const std::string& entry : entries) {
    const std::string dir = std::string(kThermal) + "/" + entry + "/";
    const auto files = root.list(dir);
    // A zone without a temp file gives no reading.
    if (!std::binary_search(files.begin(), files.end(), "temp")) continue;
    const std::string type = clean_text(root.text(dir + "type").value_or(entry));
    PartKind kind = chip_part_kind(type);
    if (kind == PartKind::Other) kind = PartKind::System;  // the firmware's zones: the machine as a whole
    Source s;
    s.key = s.file = dir + "temp";
    // A CPU zone is assigned to package "0"; every other zone is identified by its type text.
    s.part = {kind, kind == PartKind::Cpu ? "0" : type, {}};
    s.chip = type;
    s.label = entry;
    s.unit = Unit::Celsius;
    s.divisor = 1000;
    // Trip points: "hot" and "critical" stand for the high and critical limits.
    for (const std::string& f : files) {
      // Each trip_point_N_type is paired with trip_point_N_temp by swapping the 5-character
      // "_type" suffix, for example "trip_point_0_type" becomes "trip_point_0_temp".
      if (!f.starts_with("trip_point_") || !f.ends_with("_type")) continue;
      const std::string trip = root.text(dir + f).value_or("");
      const std::string temp = dir + f.substr(0, f.size() - 5) + "_temp";
      // Only "critical" and "hot" trips set limits. If several zones share one kind, the last
      // matching file wins.
      if (trip == "critical") s.limits.crit = limit(root, temp, 1000);
      if (trip == "hot") s.limits.max = limit(root, temp, 1000);
    }
    out.push_back(std::move(s));
  }
}

void add_cpu_clocks(const SysRoot& root, std::vector<Source>& out) {
  auto entries = root.list(kCpus);
  std::erase_if(entries, [](const std::string& e) { return !is_numbered(e, "cpu"); });
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return entry_number(a, "cpu") < entry_number(b, "cpu");
  });
  // This adds one source per logical CPU, in numeric order.
  for (const std::string& cpu : entries) {
    const std::string dir = std::string(kCpus) + "/" + cpu + "/";
    const std::string file = dir + "cpufreq/scaling_cur_freq";
    // CPUs without a cpufreq folder are skipped.
    if (!root.exists(file)) continue;
    Source s;
    s.key = s.file = file;
    // physical_package_id is used as the id so clocks group under the same CPU part ids that
    // cpu_package produces.
    s.part = {PartKind::Cpu, clean_text(root.text(dir + "topology/physical_package_id").value_or("0")), {}};
    s.chip = "cpufreq";
    s.label = cpu;
    s.unit = Unit::Megahertz;
    // The kernel reports kHz, so dividing by 1000 gives MHz, the same divisor used for the limits.
    s.divisor = 1000;
    s.limits.min = limit(root, dir + "cpufreq/cpuinfo_min_freq", 1000);
    s.limits.max = limit(root, dir + "cpufreq/cpuinfo_max_freq", 1000);
    out.push_back(std::move(s));
  }
}

// RAPL zones ("intel-rapl:0" package-0, "intel-rapl:0:1" uncore, ...), on AMD processors too. The MMIO
// interface repeats the package zone and is left out.
void add_rapl(const SysRoot& root, std::vector<Source>& out) {
  constexpr std::string_view kPrefix = "intel-rapl:";
  for (const std::string& entry : root.list(kPowercap)) {
    // Entries without the "intel-rapl:" prefix, including the MMIO zones, are skipped.
    if (!entry.starts_with(kPrefix)) continue;
    const std::string dir = std::string(kPowercap) + "/" + entry + "/";
    if (!root.exists(dir + "energy_uj")) continue;
    const std::string name = clean_text(root.text(dir + "name").value_or(entry));
    // "intel-rapl:0:1" gives "0". For "intel-rapl:0", find returns npos, the length overflows, and
    // substr simply takes the rest, which is also "0".
    const std::string package =
        entry.substr(kPrefix.size(), entry.find(':', kPrefix.size()) - kPrefix.size());
    Source s;
    s.key = s.file = dir + "energy_uj";
    if (name == "dram")
      s.part = {PartKind::Memory, {}, {}};
    else if (name == "psys")
      s.part = {PartKind::System, "platform", {}};
    else
      s.part = {PartKind::Cpu, name.starts_with("package-") ? name.substr(8) : package, {}};
    s.chip = "rapl";
    s.label = name;
    s.unit = Unit::Watt;
    // The monitor turns this microjoule counter into watts from the change between refreshes, and
    // uses max_energy_range_uj to handle a counter that wraps.
    s.method = Method::Rate;
    s.aux_file = dir + "max_energy_range_uj";
    // The power limit is given in microwatts, so dividing by 1e6 gives watts.
    s.limits.max = limit(root, dir + "constraint_0_power_limit_uw", 1e6);
    out.push_back(std::move(s));
  }
}

}  // namespace

std::vector<Source> discover(const SysRoot& root, const DeviceNames& names) {
  std::vector<Source> out;
  // This call order sets the order of the sources. The monitor's stable sort by part keeps it
  // within each part.
  add_hwmon(root, names, out);
  add_batteries(root, out);
  add_thermal_zones(root, out);
  add_cpu_clocks(root, out);
  add_rapl(root, out);
  return out;
}

std::string topology(const SysRoot& root) {
  std::string out;
  // Each folder gives one line of its entries, each ending in '/', so any entry that is added or
  // removed changes the string.
  for (const char* dir : {kHwmon, kPowerSupply, kThermal, kCpus, kPowercap}) {
    for (const std::string& entry : root.list(dir)) out += entry + '/';
    out += '\n';
  }
  return out;
}

}  // namespace rigview::sensors
