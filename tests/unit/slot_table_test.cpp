// The slot table's invariants: what the presets, the builders and the model rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/slot_switches.h"
#include "model/slot_table.h"

namespace rigview {
namespace {

TEST(SlotTable, NamesUniqueAndFilesCountedOnce) {
  std::set<std::string_view> names, files;
  for (const SlotRow& row : kSlotTable) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    for (auto f : mesh_files(row)) {
      EXPECT_TRUE(f.ends_with(".x")) << row.name << ": " << f;
      files.insert(f);
    }
  }
  EXPECT_EQ(names.size(), 189u);
  EXPECT_EQ(files.size(), 298u);
  EXPECT_EQ(kSlotTable.front().name, "slot_vm1");
  EXPECT_EQ(kSlotTable.back().name, "slot_base1");
}

TEST(SlotTable, AfterLoadingIsTheComplementOfReset) {
  for (const SlotRow& row : kSlotTable) EXPECT_NE(row.after_loading, row.reset) << row.name;
  SlotSwitches slots;
  EXPECT_THAT(slots.switched_on(),
              ::testing::ElementsAre("slot_vm1", "slot_vm_ps2", "slot_vm_nbc1", "slot_vm121", "psu_frame",
                                     "slot_cad_xyz", "slot_base1"));
  apply_view_all_column(slots);
  apply_reset_column(slots);
  EXPECT_EQ(slots.switched_on().size(), 7u);
}

TEST(SlotTable, ViewAllSetLeavesOutSlotsOfTheSystemSlotBuilder) {
  const std::set<std::string_view> view_all = [] {
    std::set<std::string_view> s;
    for (const SlotRow& row : kSlotTable)
      if (row.view_all) s.insert(row.name);
    return s;
  }();
  for (int base : {200, 300, 500, 600})
    for (int k = 0; k < 7; ++k) {
      const int number = (base == 200 && k == 6) ? 207 : base + k;  // the seventh PCI slot is vm207
      const std::string name = "slot_vm" + std::to_string(number);
      EXPECT_TRUE(slot_index(name)) << name;
      EXPECT_EQ(view_all.count(name), 0u) << name;
    }
  for (auto chain : kCardChain) EXPECT_EQ(view_all.count(chain), 0u) << chain;
  EXPECT_EQ(view_all.count("slot_vm208"), 0u);
  EXPECT_EQ(view_all.count("slot_vm760"), 1u);
  EXPECT_EQ(view_all.count("slot_vm761"), 0u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(view_all.count("slot_vm70" + std::to_string(i)), 1u);
}

// Copies of one part (disks, memory modules) differ only in their own label files and step along one axis, so
// the builders can light the n-th copy and the model shows it beside the previous one.
TEST(SlotTable, SeriesOfCopiesStepAlongOneAxis) {
  struct Series {
    std::vector<std::string_view> slots;
    int axis;  // 0 = x, 1 = y, 2 = z
  };
  const Series series[] = {
      {{"slot_vm30", "slot_172", "slot_173"}, 0},
      {{"slot_vm901", "slot_180", "slot_181", "slot_182"}, 2},
  };
  const auto coord = [](const SlotRow& row, int axis) {
    return axis == 0 ? row.position.x : axis == 1 ? row.position.y : row.position.z;
  };
  for (const Series& s : series)
    for (std::size_t i = 1; i < s.slots.size(); ++i) {
      const SlotRow& before = kSlotTable[*slot_index(s.slots[i - 1])];
      const SlotRow& after = kSlotTable[*slot_index(s.slots[i])];
      for (int axis = 0; axis < 3; ++axis) {
        if (axis == s.axis)
          EXPECT_GT(coord(after, axis), coord(before, axis)) << after.name;
        else
          EXPECT_EQ(coord(after, axis), coord(before, axis)) << after.name << " axis " << axis;
      }
      // The body is shared file for file; a copy has one or two files of its own (label, number plate).
      const auto a = mesh_files(before), b = mesh_files(after);
      ASSERT_EQ(a.size(), b.size()) << after.name;
      std::size_t shared = 0;
      for (std::size_t k = 0; k < a.size(); ++k) shared += a[k] == b[k];
      EXPECT_GE(shared, a.size() - 2) << after.name << " shares its body with " << before.name;
      EXPECT_LT(shared, a.size()) << after.name << " has a file of its own";
    }
}

// The chain members after the first hold no files of their own: they only carry the card frame.
TEST(SlotTable, LaterCardChainMembersAreFramesOnly) {
  for (std::size_t i = 1; i < kCardChain.size(); ++i)
    EXPECT_TRUE(mesh_files(kSlotTable[*slot_index(kCardChain[i])]).empty()) << kCardChain[i];
}

TEST(SlotTable, CardChainMembersAreSlotsInOrder) {
  std::size_t previous = 0;
  for (auto name : kCardChain) {
    const auto index = slot_index(name);
    ASSERT_TRUE(index) << name;
    EXPECT_GT(*index, previous);
    previous = *index;
  }
}

TEST(SlotSwitches, UnknownNameIsAProgramFault) {
  SlotSwitches slots;
  EXPECT_THROW(slots.set_slot("slot_nope", true), std::invalid_argument);
  EXPECT_FALSE(slot_index("slot_nope"));
}

}  // namespace
}  // namespace rigview
