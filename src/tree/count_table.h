#pragma once
// Builders whose whole behaviour is "for n instances, add these nodes and switch these slots",
// written as data: one list of steps per instance count.
#include <string_view>
#include <vector>

#include "tree/categories.h"

namespace rigview {

enum class TextFrom {
  Fixed,                  // the step's own text
  First,                  // first value of instance k
  ManufacturerSpaceName,  // second value, a blank, first value of instance k (the BIOS caption)
};

struct Step {
  enum Kind { Node, On, Off } kind;
  std::string_view name;  // node key, or slot name
  TextFrom from = TextFrom::Fixed;
  int k = 0;
  std::string_view text = {};
  std::string_view image = {};
};

constexpr Step node(std::string_view key, TextFrom from, int k, std::string_view image) {
  return {Step::Node, key, from, k, {}, image};
}
constexpr Step fixed_node(std::string_view key, std::string_view text, std::string_view image) {
  return {Step::Node, key, TextFrom::Fixed, 0, text, image};
}
constexpr Step not_detected_node(std::string_view key) {
  return fixed_node(key, "NON DETECTED", kNotDetectedImage);
}
constexpr Step slot_on(std::string_view slot) {
  return {Step::On, slot};
}
constexpr Step slot_off(std::string_view slot) {
  return {Step::Off, slot};
}

struct CountTable {
  std::string_view category;
  std::vector<std::vector<Step>> by_count;  // index n; a count past the end does nothing
};

}  // namespace rigview
