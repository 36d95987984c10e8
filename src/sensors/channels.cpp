#include "sensors/channels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "scan/linux/sysroot.h"
#include "util/text.h"

namespace rigview::sensors {
namespace {

// The hwmon channel kinds read, with the attribute that holds the value (the first one present wins),
// its unit and how many of the kernel's units (millidegrees, millivolts, microwatts, ...) make one.
struct ChannelKind {
  std::string_view type;
  std::array<std::string_view, 2> value_items;
  Unit unit;
  double divisor;
  std::string_view max_fallback;  // a limit attribute that stands for max when the chip has no max
};
constexpr std::array<ChannelKind, 8> kChannelKinds = {{
    {"temp", {"input", ""}, Unit::Celsius, 1000, ""},
    {"fan", {"input", ""}, Unit::Rpm, 1, ""},
    {"pwm", {"", ""}, Unit::Percent, 2.55, ""},
    {"in", {"input", ""}, Unit::Volt, 1000, ""},
    {"curr", {"input", ""}, Unit::Ampere, 1000, ""},
    {"power", {"input", "average"}, Unit::Watt, 1e6, "cap"},
    {"energy", {"input", ""}, Unit::Joule, 1e6, ""},
    {"freq", {"input", ""}, Unit::Megahertz, 1e6, ""},
}};

struct ChipKind {
  std::string_view name;
  PartKind kind;
  bool prefix;  // a family of chips ("nct6798", "it8688") rather than one driver's name
};
// Chip names (and thermal zone types); the first match wins.
constexpr std::array<ChipKind, 30> kChipKinds = {{
    {"coretemp", PartKind::Cpu, false},       {"k10temp", PartKind::Cpu, false},
    {"k8temp", PartKind::Cpu, false},         {"zenpower", PartKind::Cpu, false},
    {"cpu_thermal", PartKind::Cpu, false},    {"x86_pkg_temp", PartKind::Cpu, false},
    {"via_cputemp", PartKind::Cpu, false},    {"amdgpu", PartKind::Gpu, false},
    {"radeon", PartKind::Gpu, false},         {"nouveau", PartKind::Gpu, false},
    {"i915", PartKind::Gpu, false},           {"xe", PartKind::Gpu, false},
    {"nvme", PartKind::Drive, false},         {"drivetemp", PartKind::Drive, false},
    {"jc42", PartKind::Memory, false},        {"spd5118", PartKind::Memory, false},
    {"nct6", PartKind::Board, true},          {"nct7", PartKind::Board, true},
    {"it8", PartKind::Board, true},           {"w83", PartKind::Board, true},
    {"f71", PartKind::Board, true},           {"asus", PartKind::Board, true},
    {"gigabyte_wmi", PartKind::Board, false}, {"dell_smm", PartKind::Board, false},
    {"thinkpad", PartKind::Board, false},     {"applesmc", PartKind::Board, false},
    {"pch_", PartKind::Board, true},          {"acpitz", PartKind::System, false},
    {"BAT", PartKind::Battery, true},         {"sbs", PartKind::Battery, true},
}};

const ChannelKind* channel_kind(std::string_view type) {
  for (const ChannelKind& k : kChannelKinds)
    if (k.type == type) return &k;
  return nullptr;
}

}  // namespace

std::optional<HwmonAttribute> parse_hwmon_attribute(std::string_view file) {
  const auto digits = file.find_first_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos) return std::nullopt;
  const auto end = file.find_first_not_of("0123456789", digits);
  HwmonAttribute a;
  a.type = file.substr(0, digits);
  const std::string_view number = file.substr(digits, end - digits);
  const auto r = std::from_chars(number.data(), number.data() + number.size(), a.index);
  if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return std::nullopt;
  if (end != std::string_view::npos) {
    if (file[end] != '_' || end + 1 == file.size()) return std::nullopt;
    a.item = file.substr(end + 1);
  }
  return a;
}

std::vector<HwmonChannel> hwmon_channels(const std::vector<std::string>& files) {
  // (kind's position, channel number) -> the channel's attributes, item name to file name. A map, as a
  // recorded tree's folder may hold any number of files.
  std::map<std::pair<std::size_t, int>, std::map<std::string_view, const std::string*>> found;
  for (const std::string& file : files) {
    const auto a = parse_hwmon_attribute(file);
    if (!a) continue;
    if (const ChannelKind* kind = channel_kind(a->type))
      found[{static_cast<std::size_t>(kind - kChannelKinds.data()), a->index}].emplace(a->item, &file);
  }

  std::vector<HwmonChannel> out;
  for (const auto& [position, channel_items] : found) {
    const ChannelKind& kind = kChannelKinds[position.first];
    const auto& items = channel_items;  // a lambda cannot capture a structured binding before C++20's fix
    auto file_of = [&](std::string_view item) -> std::string {
      const auto it = items.find(item);
      return it == items.end() ? std::string() : *it->second;
    };
    HwmonChannel c;
    c.name = std::string(kind.type) + std::to_string(position.second);
    c.unit = kind.unit;
    c.divisor = kind.divisor;
    // An empty second item means none; an empty first one is the bare "pwm1".
    for (std::size_t i = 0; i < kind.value_items.size() && c.value_file.empty(); ++i)
      if (i == 0 || !kind.value_items[i].empty()) c.value_file = file_of(kind.value_items[i]);
    if (c.value_file.empty()) continue;  // limits or a label alone are no reading
    c.label_file = file_of("label");
    if (kind.unit != Unit::Percent) c.enable_file = file_of("enable");  // pwmN_enable is the control mode
    c.min_file = file_of("min");
    c.max_file = file_of("max");
    if (c.max_file.empty() && !kind.max_fallback.empty()) c.max_file = file_of(kind.max_fallback);
    c.crit_file = file_of("crit");
    out.push_back(std::move(c));
  }
  return out;
}

PartKind chip_part_kind(std::string_view chip) {
  for (const ChipKind& k : kChipKinds)
    if (k.prefix ? chip.starts_with(k.name) : chip == k.name) return k.kind;
  return PartKind::Other;
}

std::optional<double> scaled_value(std::string_view text, double divisor) {
  const auto v = parse_signed(text);
  if (!v) return std::nullopt;
  return static_cast<double>(*v) / divisor;
}

std::string clean_text(std::string_view text) {
  return trim_whitespace(repair_utf8(text.substr(0, kMaxName)));
}

}  // namespace rigview::sensors
