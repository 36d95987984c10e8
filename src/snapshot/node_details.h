#pragma once
// What the tree's nodes stand for in a snapshot: a category node for its section's kept instances,
// a part node for one of them.
#include <optional>
#include <string>
#include <vector>

#include "snapshot/snapshot.h"
#include "tree/hardware_tree.h"

namespace rigview::snapshot {

// One line of a details view: a readable label and the value with its unit.
struct DetailRow {
  std::string label;
  std::string value;
};

// The report section whose parts a category node lists; none for the root and unknown keys.
std::optional<SectionId> category_section(std::string_view category_key);

// The part a node stands for: the category's n-th part node is the section's n-th kept instance
// ("NON DETECTED" is no part). Both null for other nodes or when the snapshot has no such instance.
struct NodePart {
  const Section* section = nullptr;
  const Instance* instance = nullptr;
};
NodePart node_part(const Snapshot& snapshot, const HardwareTree& tree, int node);
// node_part for each child of a node, in one pass over its children (all null unless it is a category).
std::vector<NodePart> child_parts(const Snapshot& snapshot, const HardwareTree& tree, int node);

// The instance's properties as rows: those that name it first (Name, Model, ...), then the others in the
// order the scan read them; empty values left out.
std::vector<DetailRow> instance_details(const std::string& class_name, const Instance& instance);

// A short name for an instance: the first of its naming properties (Name, Model, Caption, ...) that it
// has; else the section's label and its number among the section's parts ("Memory 2").
std::string instance_name(const Section& section, const Instance& instance);
// The same for the section's kept instance number `kept_index` (from 0), without looking for it.
std::string instance_name(const Section& section, const Instance& instance, std::size_t kept_index);

}  // namespace rigview::snapshot
