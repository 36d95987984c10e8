#pragma once
// Records made of sysfs attribute texts: a power supply and a hardware-monitoring chip. The class
// readers read the attributes; these decide what they mean, so tests and fuzzers can hand them any text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rigview {

// /sys/class/power_supply/<name>: the texts of its type, scope and present attributes (none: absent).
struct PowerSupply {
  std::optional<std::string> type, scope, present;

  // The machine's own battery: "Battery" without a scope or with scope "System" (a mouse's or a
  // headset's battery says "Device").
  bool is_system_battery() const;
  bool is_present() const { return present.value_or("1") != "0"; }
  bool is_ups() const { return type == "UPS"; }
};

// /sys/class/hwmon/<chip>: its name and the attributes of its fan and temperature channels.
struct HwmonChip {
  struct Fan {
    std::string channel;  // "fan2"
    long long rpm = 0;    // 0 when the header has nothing attached or the reading is not a number
    std::string label;    // fanN_label; often absent
  };
  std::string name;  // "nct6798", "thinkpad", "dell_smm"
  std::vector<Fan> fans;
  bool has_temperature = false;

  std::size_t spinning_fans() const;
};

// A CPU cache's size attribute ("32K", "1024K", "2M") in kibibytes; none for anything else.
std::optional<long long> parse_cache_kib(std::string_view text);

// Whether the scan reads an hwmon attribute of this file name (fanN_input, fanN_label, tempN_input).
bool is_hwmon_attribute(std::string_view file);
// A chip from its name and (file name, text) pairs of its attributes; other files are ignored.
HwmonChip parse_hwmon_chip(std::string_view name,
                           const std::vector<std::pair<std::string, std::string>>& attributes);

}  // namespace rigview
