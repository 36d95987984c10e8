#pragma once
// What a live reading is: the part it measures, its unit, its limits, and the file it comes from.
#include <optional>
#include <string>
#include <string_view>

namespace rigview::sensors {

enum class Unit { Celsius, Rpm, Volt, Ampere, Watt, Joule, Megahertz, Percent, WattHour, AmpereHour, Count };

// "°C", "RPM", "V", ...: what a person reads after the value ("" for a count).
std::string_view unit_symbol(Unit unit);
// "celsius", "rpm", "volts", ...: the unit as a word, for machine-read output.
std::string_view unit_name(Unit unit);
// How many decimals a person is shown.
int unit_decimals(Unit unit);

enum class PartKind { Cpu, Gpu, Drive, Memory, Board, Battery, System, Other };

// "CPU", "GPU", "Drive", ...
std::string_view part_kind_name(PartKind kind);

// The part of the machine a reading belongs to.
struct Part {
  PartKind kind = PartKind::Other;
  std::string id;     // "0" (a processor package), "0000:03:00.0", "nvme0", "sda", "BAT0", "nct6799"
  std::string model;  // "Samsung SSD 990 PRO 2TB"; often empty

  // "CPU 0", "Drive nvme0 (Samsung SSD 990 PRO 2TB)".
  std::string display() const;
  bool operator==(const Part&) const = default;
};

struct Limits {
  std::optional<double> min, max, crit;
};

// How a reading's value comes out of its file.
enum class Method {
  Scaled,  // the file's number over the divisor
  Rate,    // an energy counter (µJ) turned into watts between two refreshes; wraps at `aux_file`'s range
  Wear,    // 100 × (1 − file / aux_file): a battery's lost capacity, in percent
};

// One reading as found on the machine: everything but its changing value.
struct Source {
  std::string key;  // its file's path (with the chip's name for hwmon): unique, stable while the device stays
  Part part;
  std::string chip;   // "coretemp", "nct6799", "power_supply", "cpufreq", "thermal", "powercap"
  std::string label;  // "Core 0", "fan2", "voltage"
  Unit unit = Unit::Count;
  Method method = Method::Scaled;
  std::string file;      // read at every refresh
  std::string aux_file;  // Rate: the counter's range; Wear: the design capacity
  double divisor = 1;    // the file's units in one `unit`
  Limits limits;
};

}  // namespace rigview::sensors
