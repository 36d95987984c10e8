/*
 * Turns values read from the system root into instance properties, setting a property only when
 * its source gives text that is not blank, or a number that passes the check for its kind.
 * add_attributes walks a table of attribute files under one directory and sends each entry either
 * to add_text or, through scaled_positive, to add_integer. add_battery_attributes runs it on a
 * battery's table, then fills the two capacities still unset from the charge and voltage files.
 */
#include "scan/linux/properties.h"

#include <limits>

#include "util/text.h"

namespace rigview {

void add_text(wmi::Instance& instance, std::string_view name, const std::optional<std::string>& text) {
  if (!text) return;
  const std::string_view trimmed = trim_spaces(*text);
  if (!trimmed.empty()) instance.set(std::string(name), wmi::Value::of(std::string(trimmed)));
}

void add_integer(wmi::Instance& instance, std::string_view name, std::optional<long long> number) {
  if (number) instance.set(std::string(name), wmi::Value::of(static_cast<std::int64_t>(*number)));
}

void add_positive(wmi::Instance& instance, std::string_view name, std::optional<long long> number) {
  if (number && *number > 0) add_integer(instance, name, number);
}

// The bound is checked before multiplying, so the product never overflows; with multiply 1 no
// positive number is rejected. Division truncates, so 1999 µWh with divide 1000 gives 1 mWh.
std::optional<long long> scaled_positive(std::optional<long long> number, long long multiply,
                                         long long divide) {
  if (!number || *number <= 0 || *number > std::numeric_limits<long long>::max() / multiply)
    return std::nullopt;
  return *number * multiply / divide;
}

void add_battery_attributes(wmi::Instance& instance, const SysRoot& root, const std::string& name) {
  using Kind = AttributeProperty::Kind;
  static constexpr AttributeProperty kBattery[] = {
      {"Name", "model_name", Kind::Text},
      {"DesignCapacity", "energy_full_design", Kind::Positive, 1, 1000},
      {"FullChargeCapacity", "energy_full", Kind::Positive, 1, 1000},
      {"EstimatedChargeRemaining", "capacity", Kind::Positive},
  };
  const std::string dir = "/sys/class/power_supply/" + name;
  add_attributes(instance, root, dir, kBattery);
  // A battery that counts charge (µAh) instead of energy: charge times the design's lowest voltage (µV),
  // as upower does. µAh × µV is 10^-9 mWh.
  const auto voltage = root.number(dir + "/voltage_min_design");
  for (const auto& [property, file] : {std::pair{"DesignCapacity", "/charge_full_design"},
                                       std::pair{"FullChargeCapacity", "/charge_full"}}) {
    // A capacity already set from the energy files wins; the charge files only fill what is still
    // missing.
    if (instance.get(property).kind != wmi::Value::Kind::Missing) continue;
    const auto charge = root.number(dir + file);
    if (!voltage || *voltage <= 0) continue;
    // Example: 4,000,000 µAh at 11,400,000 µV gives 4.56e13 / 10^9 = 45,600 mWh, which is 4 Ah at
    // 11.4 V.
    add_integer(instance, property, scaled_positive(charge, *voltage, 1'000'000'000));
  }
}

void add_attributes(wmi::Instance& instance, const SysRoot& root, const std::string& dir,
                    std::span<const AttributeProperty> table) {
  for (const AttributeProperty& p : table) {
    const std::string path = dir + "/" + std::string(p.file);
    if (p.kind == AttributeProperty::Kind::Text) {
      add_text(instance, p.property, root.text(path));
      continue;
    }
    add_integer(instance, p.property, scaled_positive(root.number(path), p.multiply, p.divide));
  }
}

}  // namespace rigview
