#pragma once
// Which tree node a clicked part belongs to, and which model frames a tree node's parts are: the
// identification captions matched to the tree's category keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigview::app {

struct PartNode {
  std::string_view category_key;  // the tree's category node of this kind of part
  int ordinal = 0;                // "Hard Disk 2": the category's second part; 0 when unnumbered
};

// The tree node for an identification caption; none for a caption the tree has no category for.
std::optional<PartNode> part_node(std::string_view caption);

// The names of the model frames whose parts belong under a category key.
std::vector<std::string_view> frames_of_category(std::string_view category_key);

}  // namespace rigview::app
