// The categories and whole build cycles over a report.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "tree/categories.h"

namespace rigview::test {
namespace {

// Flattens the tree into one "depth|key|text|image" line per node in visit order, so two trees
// compare equal as strings only when they hold the same nodes at the same depths in the same
// order.
std::string dump(const HardwareTree& t) {
  std::string out;
  t.visit([&](const TreeNode& n, int d) {
    out += std::to_string(d) + "|" + n.key + "|" + n.text + "|" + n.image + "\n";
  });
  return out;
}

TEST(Categories, RootAndCategoriesInTableOrder) {
  InventoryState state;
  // Set to a non-zero value first so the check below shows that make_categories puts the USB
  // device position back to 0.
  state.builders.usb_device_position = 5;
  make_categories(state.tree, "", "192.0.2.1", state.captions, state.builders);
  const TreeNode* root = state.tree.find("1 node");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text, "") << "an empty host name gives an empty caption";
  EXPECT_EQ(root->image, "pc");
  // 32 categories under the root; with the root itself that makes the 33 nodes the missing-report
  // test expects.
  ASSERT_EQ(root->children.size(), 32u);
  EXPECT_EQ(state.tree.node(root->children.front()).key, "32 node");
  EXPECT_EQ(state.tree.node(root->children.back()).key, "12 node");
  EXPECT_EQ(state.captions.label2, "");
  EXPECT_EQ(state.captions.label3, "192.0.2.1");
  EXPECT_EQ(state.builders.usb_device_position, 0);
  // Every category's image must be one of the known image keys, or its node would name an image
  // that does not exist.
  for (const Category& c : kCategories)
    EXPECT_NE(std::find(kImageKeys.begin(), kImageKeys.end(), c.image), kImageKeys.end()) << c.key;
}

TEST(TreeBuild, MissingReportLeavesTheCategoriesOnly) {
  InventoryState state;
  SlotSwitches slots;
  // The categories are made before the report is read, so a missing file still leaves the root and
  // its 32 categories.
  const auto result = build_tree("/nonexistent/report", "PC", "ip", state, slots);
  EXPECT_EQ(result.end, ReadEnd::NoFile);
  EXPECT_EQ(state.tree.size(), 33u);
}

TEST(TreeBuild, ReportWithoutEnclosureLeavesEnclosureAndLockEmpty) {
  std::string report = make_report({});
  // 9 is the length of "Enclosure"; only its first occurrence is lowered, so that section's header
  // is not recognised.
  report.replace(report.find("Enclosure"), 9, "enclosure");
  const Built built(report);
  EXPECT_TRUE(built.children("37 node").empty());
  EXPECT_TRUE(built.children("38 node").empty());
  EXPECT_EQ(built.children("16 node").size(), 1u) << "sections before it are built";
  // PBattery is then compared with the enclosure's count line and Wireless with "PBattery".
  EXPECT_TRUE(built.children("40 node").empty());
  EXPECT_TRUE(built.children("44 node").empty());
}

TEST(TreeBuild, TwoCyclesInARowGiveIdenticalTrees) {
  const std::string report = make_report({{SectionId::Pointing, {{"USB Mouse"}}},
                                          {SectionId::Keyboard, {{"USB Keyboard"}}},
                                          {SectionId::Pci, {{"pci express x16", "4"}}},
                                          {SectionId::Fan, {{"Fan"}}},
                                          {SectionId::Enclosure, {{"Laptop", "true"}}}});
  InventoryState state;
  SlotSwitches slots;
  std::string trees[2];
  std::vector<std::string_view> lit[2];
  for (int cycle = 0; cycle < 2; ++cycle) {
    // The same state and switches serve both cycles, so equal results show that the first cycle
    // leaves nothing behind that changes the second.
    apply_reset_column(slots);
    std::istringstream in(report);
    EXPECT_EQ(build_tree(in, "PC", "ip", state, slots).end, ReadEnd::Completed);
    trees[cycle] = dump(state.tree);
    lit[cycle] = slots.switched_on();
  }
  EXPECT_EQ(trees[0], trees[1]);
  EXPECT_EQ(lit[0], lit[1]);
}

// A second cycle's builders adding into a tree that already holds their keys: the first duplicate
// ends the reading, and what was added before it stays.
TEST(TreeBuild, DuplicateKeyEndsTheReadKeepingEarlierNodes) {
  const std::string report = make_report({{SectionId::Baseboard, {{"Board"}}}});
  InventoryState state;
  SlotSwitches slots;
  {
    std::istringstream in(report);
    build_tree(in, "PC", "ip", state, slots);
  }
  const std::size_t size = state.tree.size();
  std::istringstream again(report);
  // Reads straight into the tree the first build left, so every key the builders add is already
  // there.
  const auto result = read_into_tree(again, state, slots);
  EXPECT_EQ(result.end, ReadEnd::BuilderFailed);
  EXPECT_EQ(result.builders_called, 0) << "the very first builder re-adds 4b node";
  EXPECT_EQ(state.tree.size(), size);
}

}  // namespace
}  // namespace rigview::test
