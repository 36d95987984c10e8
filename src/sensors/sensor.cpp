/*
 * Text for units and part kinds comes from two tables indexed by the enum's value. Each table must
 * therefore list its entries in the enum's declaration order, and a new Unit or PartKind needs a
 * row in the same place. Part::display joins the kind's name, the id and the model in parentheses,
 * leaving out whichever is empty.
 */
#include "sensors/sensor.h"

#include <array>

namespace rigview::sensors {
namespace {

struct UnitText {
  Unit unit;
  std::string_view symbol, name;
  int decimals;  // shown to a person: what the sensors resolve, no more
};
// Count has an empty symbol, so a count is shown without a unit after it.
constexpr std::array<UnitText, 11> kUnits = {{
    {Unit::Celsius, "°C", "celsius", 1},
    {Unit::Rpm, "RPM", "rpm", 0},
    {Unit::Volt, "V", "volts", 3},
    {Unit::Ampere, "A", "amperes", 3},
    {Unit::Watt, "W", "watts", 2},
    {Unit::Joule, "J", "joules", 1},
    {Unit::Megahertz, "MHz", "megahertz", 0},
    {Unit::Percent, "%", "percent", 1},
    {Unit::WattHour, "Wh", "watt_hours", 2},
    {Unit::AmpereHour, "Ah", "ampere_hours", 3},
    {Unit::Count, "", "count", 0},
}};

constexpr std::array<std::string_view, 8> kPartKinds = {"CPU",   "GPU",     "Drive",  "Memory",
                                                        "Board", "Battery", "System", "Other"};

const UnitText& unit_text(Unit unit) {
  return kUnits[static_cast<std::size_t>(unit)];
}

}  // namespace

std::string_view unit_symbol(Unit unit) {
  return unit_text(unit).symbol;
}

std::string_view unit_name(Unit unit) {
  return unit_text(unit).name;
}

int unit_decimals(Unit unit) {
  return unit_text(unit).decimals;
}

std::string_view part_kind_name(PartKind kind) {
  return kPartKinds[static_cast<std::size_t>(kind)];
}

std::string Part::display() const {
  std::string out(part_kind_name(kind));
  // For kind Drive, id "sda" and no model, the result is "Drive sda".
  if (!id.empty()) out += " " + id;
  if (!model.empty()) out += " (" + model + ")";
  return out;
}

}  // namespace rigview::sensors
