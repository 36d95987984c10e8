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
    std::string channel;              // "fan2"
    long long rpm = 0;                // 0 when the header has nothing attached or the reading is not a number
    std::string label;                // fanN_label; often absent
    std::optional<long long> target;  // fanN_target, rpm: the speed the chip drives the fan to
  };
  struct Temperature {
    std::string channel;  // "temp1"
    std::string label;    // tempN_label
    // Millidegrees Celsius: tempN_input, tempN_max and tempN_crit; none when absent or not a number.
    std::optional<long long> input, max, crit;
  };
  std::string name;  // "nct6798", "thinkpad", "dell_smm"
  std::vector<Fan> fans;
  std::vector<Temperature> temperatures;  // by channel number
  bool has_temperature = false;           // a temperature channel has an input

  std::size_t spinning_fans() const;
};

// A DRM connector's mode line ("1920x1080", "3840x2160i"): width and height; none for anything else.
std::optional<std::pair<long long, long long>> parse_mode(std::string_view text);

// An SMBIOS date ("03/14/2024"; "03/14/99" from older firmware) as a CIM datetime
// ("20240314000000.000000+000"); none for anything else.
std::optional<std::string> cim_date(std::string_view text);

// A CPU cache's size attribute ("32K", "1024K", "2M") in kibibytes; none for anything else.
std::optional<long long> parse_cache_kib(std::string_view text);

// Whether the scan reads an hwmon attribute of this file name (fanN_input, fanN_label, fanN_target,
// tempN_input, tempN_label, tempN_max, tempN_crit).
bool is_hwmon_attribute(std::string_view file);
// A chip from its name and (file name, text) pairs of its attributes; other files are ignored.
HwmonChip parse_hwmon_chip(std::string_view name,
                           const std::vector<std::pair<std::string, std::string>>& attributes);

}  // namespace rigview
