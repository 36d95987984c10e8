/*
 * Keeps one Boolean per slot-table row, found by the row's index, and applies the table's preset
 * columns to any switchboard through set_slot.
 */
#include "model/slot_switches.h"

#include <stdexcept>
#include <string>

#include "model/slot_table.h"

namespace rigview {
namespace {
std::size_t index_or_throw(std::string_view name) {
  const auto index = slot_index(name);
  // An unknown name throws, with the name in the message.
  if (!index) throw std::invalid_argument("unknown model slot: " + std::string(name));
  return *index;
}
}  // namespace

SlotSwitches::SlotSwitches() : on_(kSlotTable.size()) {
  for (std::size_t i = 0; i < kSlotTable.size(); ++i) on_[i] = kSlotTable[i].after_loading;
}

void SlotSwitches::set_slot(std::string_view name, bool on) {
  on_[index_or_throw(name)] = on;
}

bool SlotSwitches::is_slot_on(std::string_view name) const {
  return on_[index_or_throw(name)];
}

std::vector<std::string_view> SlotSwitches::switched_on() const {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kSlotTable.size(); ++i)
    if (on_[i]) names.push_back(kSlotTable[i].name);
  return names;
}

void apply_after_loading(SlotSwitchboard& slots) {
  for (const SlotRow& row : kSlotTable) slots.set_slot(row.name, row.after_loading);
}

// Touches only the rows of the reset set, so the other slots keep their state; applied after the
// view-all preset, it turns off the slots that are in both sets.
void apply_reset_column(SlotSwitchboard& slots) {
  for (const SlotRow& row : kSlotTable)
    if (row.reset) slots.set_slot(row.name, false);
}

void apply_view_all_column(SlotSwitchboard& slots) {
  for (const SlotRow& row : kSlotTable)
    if (row.view_all) slots.set_slot(row.name, true);
}

}  // namespace rigview
