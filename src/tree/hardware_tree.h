#pragma once
// The hardware tree as plain data: nodes with unique keys, children in insertion order.
// The desktop program shows it; the command line prints it.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rigview {

struct TreeNode {
  std::string key;
  std::string text;
  std::string image;  // an icon key of the tree's image list
  int parent = -1;    // index of the parent node, -1 for a root
  std::vector<int> children;
};

// A tree operation that failed: a duplicate key, or an unknown relative.
class TreeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Only the "child" relationship is ever used.
enum class Relationship { Child = 4 };

class HardwareTree {
 public:
  // Nodes.Clear
  void clear();
  // Nodes.Add with no relative: a new root, last among the roots.
  const TreeNode& add_root(std::string key, std::string text, std::string image);
  // Nodes.Add: the node becomes the last child of `relative`. Throws TreeError when the key
  // is already in the tree or the relative is not.
  const TreeNode& add(std::string_view relative, Relationship relationship, std::string key, std::string text,
                      std::string image);

  const TreeNode* find(std::string_view key) const;
  // The node's index (for node()), -1 when the tree has no such key.
  int index_of(std::string_view key) const;
  std::size_t size() const { return nodes_.size(); }
  const std::vector<int>& roots() const { return roots_; }
  const TreeNode& node(int index) const { return nodes_.at(index); }

  // Visits every node in pre-order: roots in order, each followed by its subtree.
  void visit(const std::function<void(const TreeNode&, int depth)>& visitor) const;

 private:
  int insert(std::string key, std::string text, std::string image, int parent);

  std::vector<TreeNode> nodes_;
  std::vector<int> roots_;
  std::unordered_map<std::string, int> by_key_;
};

}  // namespace rigview
