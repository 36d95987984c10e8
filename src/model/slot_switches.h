#pragma once
// The on/off switch of every model slot. The part builders and the presets switch slots by name;
// once the model is assembled the switches are the slot frames' Enabled flags.
#include <string_view>
#include <vector>

namespace rigview {

class SlotSwitchboard {
 public:
  virtual ~SlotSwitchboard() = default;
  // Throws std::invalid_argument for a name that is not in the slot table: that is a program fault.
  virtual void set_slot(std::string_view name, bool on) = 0;
  virtual bool is_slot_on(std::string_view name) const = 0;
};

// Switches held as plain Booleans, in slot-table order; used wherever no 3D model exists.
class SlotSwitches : public SlotSwitchboard {
 public:
  SlotSwitches();  // every slot in its after-loading state

  void set_slot(std::string_view name, bool on) override;
  bool is_slot_on(std::string_view name) const override;
  bool is_on(std::size_t index) const { return on_.at(index); }

  // The slots that are on, in table order.
  std::vector<std::string_view> switched_on() const;

 private:
  std::vector<bool> on_;
};

// Column presets, applied to any switchboard.
void apply_after_loading(SlotSwitchboard& slots);
void apply_reset_column(SlotSwitchboard& slots);     // every slot of the reset set off
void apply_view_all_column(SlotSwitchboard& slots);  // every slot of the view-all set on

}  // namespace rigview
