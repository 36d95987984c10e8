#pragma once
// The rules that turn sysfs names and texts into readings, apart from reading the files, so tests and
// the fuzzer can hand them any text: hwmon attribute names, channel kinds and their units, which part
// a chip's name belongs to.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sensors/sensor.h"

namespace rigview::sensors {

// An hwmon attribute file name taken apart: "temp2_input" is {"temp", 2, "input"}, "pwm1" is {"pwm", 1, ""}.
struct HwmonAttribute {
  std::string_view type;
  int index = 0;
  std::string_view item;
};
std::optional<HwmonAttribute> parse_hwmon_attribute(std::string_view file);

// One channel of a chip: the file of its value and of its label and limits (empty when the chip has none).
struct HwmonChannel {
  std::string name;  // "temp2"
  Unit unit = Unit::Count;
  double divisor = 1;  // the kernel's units in one `unit`: 1000 millidegrees in a degree
  std::string value_file, label_file, enable_file, min_file, max_file, crit_file;
};
// The channels among a chip's file names, by kind then number; files of other kinds are ignored.
std::vector<HwmonChannel> hwmon_channels(const std::vector<std::string>& files);

// Where a chip (or an ACPI thermal zone's type) sits, by its name: "coretemp" is the CPU, "nvme" a drive.
PartKind chip_part_kind(std::string_view chip);

// A sysfs number divided by `divisor`; none for a text that is not a whole number.
std::optional<double> scaled_value(std::string_view text, double divisor);

// Text read from sysfs made fit to keep: cut to kMaxName bytes (names and labels are short; a broken or
// hostile file must not make every line of every refresh a megabyte), bad UTF-8 repaired, blanks trimmed.
inline constexpr std::size_t kMaxName = 256;
std::string clean_text(std::string_view text);

}  // namespace rigview::sensors
