#pragma once
// The tree's root and its 32 category nodes, and the icon keys every node's image comes from.
#include <array>
#include <string_view>

#include "tree/builder_state.h"
#include "tree/hardware_tree.h"

namespace rigview {

struct Category {
  std::string_view key;
  std::string_view text;
  std::string_view image;
};

inline constexpr std::string_view kRootKey = "1 node";
// The picture of a category's "NON DETECTED" child.
inline constexpr std::string_view kNotDetectedImage = "nd";

// In insertion order, which is not key order.
extern const std::array<Category, 32> kCategories;

// The keys of the tree's image list, in list order. The desktop program's pictures are checked
// against this list when it is compiled (app/tree_icons.cpp).
inline constexpr std::array<std::string_view, 38> kImageKeys = {
    "bios", "os",  "mc",  "hm",  "ip",   "pw",    "cpu",      "nw",   "agp",  "kb",
    "mb",   "mem", "mod", "ms",  "par",  "pcmia", "refg",     "scsi", "ser",  "slots",
    "tape", "ups", "hd",  "usb", "snd",  "fan",   "ir",       "temp", "pipe", "fd",
    "dvd",  "pc",  "nd",  "fw",  "lock", "tower", "wireless", "lt",
};

// Empties the tree, adds the root (the host name) and the categories, sets the status captions
// and hands out USB places from the start again.
void make_categories(HardwareTree& tree, std::string_view host_name, std::string_view ip,
                     StatusCaptions& captions, BuilderState& state);

}  // namespace rigview
