/*
 * Keeps every node in one flat vector and links nodes by index: parent and children hold positions
 * in nodes_, roots_ lists the top nodes, and by_key_ maps each key to its position. add_root and
 * add both go through insert, which checks uniqueness before changing anything. The references
 * they return point into nodes_ and hold only until the next insertion, since the vector may
 * reallocate. visit walks the indices without recursion.
 */
#include "tree/hardware_tree.h"

#include <utility>

namespace rigview {

// All three are emptied together so no index in roots_ or by_key_ outlives the node it names.
void HardwareTree::clear() {
  nodes_.clear();
  roots_.clear();
  by_key_.clear();
}

int HardwareTree::insert(std::string key, std::string text, std::string image, int parent) {
  // Checked before any change, so a duplicate leaves the tree exactly as it was.
  if (by_key_.count(key)) throw TreeError("Key is not unique in collection: " + key);
  // The new node's index is the vector's old size: after the root and 32 categories it is 33.
  const int index = static_cast<int>(nodes_.size());
  by_key_.emplace(key, index);
  nodes_.push_back({std::move(key), std::move(text), std::move(image), parent, {}});
  return index;
}

const TreeNode& HardwareTree::add_root(std::string key, std::string text, std::string image) {
  const int index = insert(std::move(key), std::move(text), std::move(image), -1);
  roots_.push_back(index);
  return nodes_[index];
}

const TreeNode& HardwareTree::add(std::string_view relative, Relationship relationship, std::string key,
                                  std::string text, std::string image) {
  if (relationship != Relationship::Child) throw std::invalid_argument("unsupported tree relationship");
  const auto parent = by_key_.find(std::string(relative));
  if (parent == by_key_.end()) throw TreeError("No such node: " + std::string(relative));
  const int index = insert(std::move(key), std::move(text), std::move(image), parent->second);
  // Appended after insert succeeds, so a failed insert never leaves a dangling child index.
  nodes_[parent->second].children.push_back(index);
  return nodes_[index];
}

int HardwareTree::index_of(std::string_view key) const {
  const auto it = by_key_.find(std::string(key));
  return it == by_key_.end() ? -1 : it->second;
}

const TreeNode* HardwareTree::find(std::string_view key) const {
  const auto it = by_key_.find(std::string(key));
  return it == by_key_.end() ? nullptr : &nodes_[it->second];
}

void HardwareTree::visit(const std::function<void(const TreeNode&, int)>& visitor) const {
  // Explicit stack: depth is bounded by the builders, but no recursion is needed either way.
  std::vector<std::pair<int, int>> stack;
  // Pushed in reverse so the first root is popped, and visited, first.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    const auto [index, depth] = stack.back();
    stack.pop_back();
    const TreeNode& n = nodes_[index];
    visitor(n, depth);
    // Children in reverse too: with children A and B the stack holds B then A, so A and its whole
    // subtree come out before B.
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
}

}  // namespace rigview
