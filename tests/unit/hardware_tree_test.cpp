/*
 * Checks the hardware tree's keyed nodes: children kept in the order they were added, a preorder
 * walk that reports depth, lookup by key and by parent index, and adds that throw TreeError and
 * leave the tree as it was when a key is taken or the relative is unknown.
 */
#include <gtest/gtest.h>

#include "tree/hardware_tree.h"

namespace rigview {
namespace {

std::string preorder(const HardwareTree& t) {
  std::string out;
  t.visit([&](const TreeNode& n, int depth) { out += std::to_string(depth) + n.key + ";"; });
  return out;
}

TEST(HardwareTree, ChildrenKeepInsertionOrderAndPreorderWalk) {
  HardwareTree t;
  t.add_root("1 node", "PC", "pc");
  t.add("1 node", Relationship::Child, "9 node", "b", "x");
  t.add("1 node", Relationship::Child, "2 node", "a", "x");
  t.add("9 node", Relationship::Child, "9b node", "c", "x");
  // 9 node was added before 2 node, so it and its child come first; each entry is depth then key,
  // giving depths 0, 1, 2, 1.
  EXPECT_EQ(preorder(t), "01 node;19 node;29b node;12 node;");
  EXPECT_EQ(t.find("9b node")->text, "c");
  EXPECT_EQ(t.node(t.find("9b node")->parent).key, "9 node");
}

TEST(HardwareTree, AddFailsOnDuplicateKeyOrUnknownRelative) {
  HardwareTree t;
  t.add_root("1 node", "PC", "pc");
  t.add("1 node", Relationship::Child, "4 node", "Motherboard", "mb");
  EXPECT_THROW(t.add("1 node", Relationship::Child, "4 node", "again", "mb"), TreeError);
  EXPECT_THROW(t.add("4 node", Relationship::Child, "1 node", "root key", "pc"), TreeError);
  EXPECT_THROW(t.add("no node", Relationship::Child, "5 node", "", ""), TreeError);
  EXPECT_THROW(t.add_root("1 node", "", ""), TreeError);
  EXPECT_EQ(t.size(), 2u) << "a failed add leaves the tree as it was";
  EXPECT_EQ(t.find("4 node")->text, "Motherboard");
  EXPECT_EQ(t.find("1 node")->children.size(), 1u);
}

TEST(HardwareTree, ClearEmptiesAndFreesKeys) {
  HardwareTree t;
  t.add_root("1 node", "PC", "pc");
  t.clear();
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.find("1 node"), nullptr);
  // Clearing must also forget keys, or re-adding the root key would throw as a duplicate.
  EXPECT_NO_THROW(t.add_root("1 node", "PC", "pc"));
}

}  // namespace
}  // namespace rigview
