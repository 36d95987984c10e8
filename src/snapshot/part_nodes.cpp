/*
 * Maps identification captions to the tree's category keys through one ordered table, matching a
 * caption either whole or as a prefix followed by a number. part_node is the shared lookup.
 * frames_of_category runs every identification rule's caption through it to gather the model
 * frames of a category. found_device_name uses it to find the category node, pick that node's n-th
 * child and ask the snapshot which kept instance the child stands for. Places on the board are
 * turned away before any lookup, so they never name a device.
 */
#include "snapshot/part_nodes.h"

#include <algorithm>
#include <charconv>

#include "model/identification_table.h"
#include "snapshot/node_details.h"

namespace rigview {
namespace {

// A caption, or the start of a numbered one ("USB 3 (Back)" starts with "USB "), and its category.
// Parts on the board without a category of their own (bridge, crystal, connectors) go to the board.
struct CaptionCategory {
  // Compared whole when not numbered. When numbered it is a prefix, and it carries its trailing
  // space so "USB 3" matches but "USB3" does not.
  std::string_view caption;
  bool numbered;  // the caption is this text followed by a number
  std::string_view key;
};

// clang-format off
constexpr CaptionCategory kCaptionCategories[] = {
    {"OS", false, "32 node"},
    {"Intel Processor", false, "5 node"},
    {"Memory Card", false, "6 node"},
    {"PS2", false, "2 node"}, {"PS2 Keyboard", false, "2 node"}, {"PS2 Keyboard Socket", false, "2 node"},
    {"USB Keyboard", false, "2 node"},
    {"PS2 Mouse Socket", false, "3 node"}, {"PS2 Pointing Device", false, "3 node"},
    {"USB Pointing Device", false, "3 node"},
    {"Motherboard", false, "4 node"}, {"Bridge", false, "4 node"}, {"Crystal", false, "4 node"},
    {"Battery", false, "4 node"}, {"I/O Controller", false, "4 node"}, {"IDE Connector", false, "4 node"},
    {"SATA Connector", false, "4 node"},
    {"PCI Slot", false, "7 node"}, {"PCI Card", false, "7 node"}, {"AGP Socket", false, "7 node"},
    {"BIOS", false, "15 node"},
    {"AGP Card", false, "9 node"}, {"HDMI", false, "9 node"}, {"Monitor Connector", false, "9 node"},
    {"Hard Disk", false, "8 node"}, {"Hard Disk ", true, "8 node"},
    {"DVD/CD Drive", false, "28 node"}, {"CD/DVD Drive ", true, "28 node"},
    {"SD/MMC USB Device", false, "30 node"}, {"Compact Flash USB Device", false, "30 node"},
    {"SM/xD-Picture USB Device", false, "30 node"}, {"MS/MS-Pro USB Device", false, "30 node"},
    {"FLASH ", true, "30 node"}, {"MMC ", true, "30 node"}, {"MS ", true, "30 node"}, {"SM ", true, "30 node"},
    {"USB Socket", false, "34 node"}, {"USB Memory Stick", false, "34 node"}, {"USB ", true, "34 node"},
    {"Hard Disk Controller", false, "19 node"},
    {"Ethernet Socket", false, "20 node"}, {"Ethernet ", true, "20 node"},
    {"Serial ", true, "10 node"},
    {"Parallel Port", false, "11 node"}, {"Parallel ", true, "11 node"},
    {"Sound Port", false, "14 node"}, {"Speaker", false, "14 node"}, {"Audio", false, "14 node"},
    {"Fan", false, "16 node"},
    {"Laptop Battery", false, "40 node"},
    {"InfraRed", false, "18 node"},
    {"PCMIA Socket", false, "23 node"},
    {"Heat Pipe", false, "26 node"},
    {"Temperature Sensor", false, "27 node"},
    {"Lock", false, "38 node"},
    {"UPS Battery", false, "12 node"},
};
// clang-format on

// Captions of places on the board: they are no device of their own, though the board's category lists them.
constexpr std::string_view kPlaces[] = {"Bridge",        "Crystal",         "Battery",  "I/O Controller",
                                        "IDE Connector", "SATA Connector",  "PCI Slot", "AGP Socket",
                                        "USB Socket",    "Ethernet Socket", "PS2"};

// The number right after `prefix` ("USB 12 (Front)" gives 12), 0 when none follows.
int number_after(std::string_view caption, std::string_view prefix) {
  // A caption that does not begin with the prefix has no number. part_node treats 0 as no match
  // for this entry.
  if (!caption.starts_with(prefix)) return 0;
  const std::string_view rest = caption.substr(prefix.size());
  int n = 0;
  // from_chars reads an optional minus sign and digits. Anything else right after the prefix is an
  // error.
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // The number must end the caption or be followed by a space: "USB 3 (Back)" gives 3, while "USB
  // 3x" gives 0.
  if (ec != std::errc() || (end != rest.data() + rest.size() && *end != ' ')) return 0;
  return n;
}

}  // namespace

// Entries are tried in table order and the first match wins. "Hard Disk" matches its exact entry.
// "Hard Disk 2" fails that entry and then matches the prefix "Hard Disk " with ordinal 2.
std::optional<PartNode> part_node(std::string_view caption) {
  for (const CaptionCategory& c : kCaptionCategories) {
    if (!c.numbered && c.caption == caption) return PartNode{c.key, 0};
    // A number of 0 or below is no match. So "Hard Disk Controller" gets past the "Hard Disk "
    // prefix (its rest "Controller" has no digits) and reaches its own exact entry further down.
    if (c.numbered)
      if (const int n = number_after(caption, c.caption); n > 0) return PartNode{c.key, n};
  }
  return std::nullopt;
}

// Frames come in the identification table's order, one for each rule whose caption maps to this
// key.
std::vector<std::string_view> frames_of_category(std::string_view category_key) {
  std::vector<std::string_view> frames;
  for (const IdentificationRule& rule : kIdentificationTable)
    if (const auto node = part_node(rule.caption); node && node->category_key == category_key)
      frames.push_back(rule.frame_name);
  // Appended after the table's frames, so it always comes last for this key.
  if (category_key == "30 node") frames.push_back("Cube_1-19");  // the SD/MMC reader's own frame
  return frames;
}

std::optional<std::string> found_device_name(const snapshot::Snapshot& snapshot, const HardwareTree& tree,
                                             std::string_view caption) {
  // Checked before part_node because several places, such as "Bridge" or "PCI Slot", do have a
  // category entry and would otherwise map to one of the board's part nodes.
  if (std::find(std::begin(kPlaces), std::end(kPlaces), caption) != std::end(kPlaces)) return std::nullopt;
  const auto node = part_node(caption);
  if (!node) return std::nullopt;
  // A negative index means the tree has no node for this category.
  const int category = tree.index_of(node->category_key);
  if (category < 0) return std::nullopt;
  const std::vector<int>& parts = tree.node(category).children;
  // Ordinals count from 1, and an unnumbered caption takes the first child: "Hard Disk 2" gives
  // index 1, "Hard Disk" gives index 0.
  const std::size_t nth = node->ordinal > 0 ? static_cast<std::size_t>(node->ordinal - 1) : 0;
  // A category with fewer part nodes than the ordinal asks for, including one with no children,
  // names no device.
  if (nth >= parts.size()) return std::nullopt;
  const snapshot::NodePart part = snapshot::node_part(snapshot, tree, parts[nth]);
  // A child that stands for no kept instance, such as a "NON DETECTED" entry, gives a null
  // instance.
  if (!part.instance) return std::nullopt;
  return snapshot::instance_name(*part.section, *part.instance);
}

}  // namespace rigview
