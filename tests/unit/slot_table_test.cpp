// The slot table's invariants: what the presets, the builders and the model rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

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

TEST(SlotTable, PositionsAndFileOrder) {
  struct Case {
    const char* slot;
    float x, y, z;
  };
  const Case cases[] = {
      {"slot_vm30", 0, 1, 0},   {"slot_172", 2.9f, 1, 0},         {"slot_173", 5.9f, 1, 0},
      {"slot_182", 0, 0, 0.5f}, {"slot_184", -3.2f, 1.9f, -3.2f}, {"slot_94", -0.2f, 0, 0},
      {"psu_frame", 0, -1, 0},  {"slot_cad_xyz", 7, 0, 6},        {"slot_base1", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SlotRow& row = kSlotTable[*slot_index(c.slot)];
    EXPECT_FLOAT_EQ(row.position.x, c.x) << c.slot;
    EXPECT_FLOAT_EQ(row.position.y, c.y) << c.slot;
    EXPECT_FLOAT_EQ(row.position.z, c.z) << c.slot;
  }
  const auto disk2 = mesh_files(kSlotTable[*slot_index("slot_172")]);
  ASSERT_EQ(disk2.size(), 12u);
  EXPECT_EQ(disk2[9], "vm39b.x");
  EXPECT_TRUE(mesh_files(kSlotTable[*slot_index("slot_89")]).empty());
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
