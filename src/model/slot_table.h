#pragma once
// The virtual PC's part slots: every switchable part of the model, its model files, where it sits,
// and how the presets treat it. Plain data, usable before any 3D engine exists.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rigview {

struct SlotPosition {
  float x, y, z;  // model units, relative to the slot's parent
};

enum AfterLoading : bool { kOff = false, kOn = true };
enum ViewAll : bool { kNotInViewAll = false, kViewAll = true };
enum Reset : bool { kNotInReset = false, kReset = true };

struct SlotRow {
  std::string_view name;
  std::string_view files;  // model files in load order, separated by single blanks
  SlotPosition position;
  AfterLoading after_loading;  // switch state once the model is assembled
  ViewAll view_all;            // the view-all preset switches it on
  Reset reset;                 // the reset preset switches it off
  std::string_view shows;      // what it depicts (documentation only)
};

inline constexpr std::size_t kSlotCount = 189;
extern const std::array<SlotRow, kSlotCount> kSlotTable;

// The expansion-card chain, first to last: each member is also a child of the next one, so the card
// mesh of the first is drawn once through every switched-on member of an unbroken run from the start.
extern const std::array<std::string_view, 7> kCardChain;

// The model files of a slot, in load order.
std::vector<std::string_view> mesh_files(const SlotRow& row);

// Index of a slot in table order, or none.
std::optional<std::size_t> slot_index(std::string_view name);

}  // namespace rigview
