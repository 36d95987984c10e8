#pragma once
// Filling an instance from what the machine states: a property is set only when its source can be
// read and says something, so a property without a source on this machine is absent, never made up.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scan/linux/sysroot.h"
#include "scan/wmi/provider.h"

namespace rigview {

// Text that is blank after trimming sets nothing.
void add_text(wmi::Instance& instance, std::string_view name, const std::optional<std::string>& text);
void add_integer(wmi::Instance& instance, std::string_view name, std::optional<long long> number);
// Only a number above zero: sysfs and SMBIOS write 0 (or -1) for "not known".
void add_positive(wmi::Instance& instance, std::string_view name, std::optional<long long> number);

// A positive number in another unit: number * multiply / divide; none when the number is absent, zero or
// less, or its product would not fit.
std::optional<long long> scaled_positive(std::optional<long long> number, long long multiply,
                                         long long divide = 1);

// A property read from one attribute file of a device's sysfs directory.
struct AttributeProperty {
  std::string_view property;
  std::string_view file;  // relative to the directory
  enum class Kind { Text, Positive } kind = Kind::Text;
  long long multiply = 1;  // a Positive number's unit conversion: value * multiply / divide
  long long divide = 1;
};
// A battery's charge and capacities (/sys/class/power_supply/<name>): energies in µWh, or charges in µAh
// with the design voltage, given in mWh.
void add_battery_attributes(wmi::Instance& instance, const SysRoot& root, const std::string& name);

void add_attributes(wmi::Instance& instance, const SysRoot& root, const std::string& dir,
                    std::span<const AttributeProperty> table);

}  // namespace rigview
