#pragma once
// Which tree node a clicked part belongs to, which model frames a tree node's parts are, and which found
// device a part stands for: the identification captions matched to the tree's category keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "snapshot/snapshot.h"
#include "tree/hardware_tree.h"

namespace rigview {

struct PartNode {
  std::string_view category_key;  // the tree's category node of this kind of part
  int ordinal = 0;                // "Hard Disk 2": the category's second part; 0 when unnumbered
};

// The tree node for an identification caption; none for a caption the tree has no category for.
std::optional<PartNode> part_node(std::string_view caption);

// The names of the model frames whose parts belong under a category key.
std::vector<std::string_view> frames_of_category(std::string_view category_key);

// The name of the device a caption stands for, from the snapshot the tree was built from: the category's
// n-th part for "Hard Disk 2", its first for an unnumbered caption. None for places on the board
// (connectors, slots, the bridge), for captions without a category, and when the snapshot has no such
// part ("NON DETECTED").
std::optional<std::string> found_device_name(const snapshot::Snapshot& snapshot, const HardwareTree& tree,
                                             std::string_view caption);

}  // namespace rigview
