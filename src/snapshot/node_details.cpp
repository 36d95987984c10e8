/*
 * Connects the hardware tree to the snapshot. Each category node maps to a section through its
 * position in kCategories, and each of its child nodes maps to one of that section's kept
 * instances. child_parts pairs children with kept instances in order, skipping children drawn as
 * not detected, and node_part reuses it to find a single child. instance_details orders an
 * instance's properties for display, and instance_name picks a display name or falls back to the
 * section label and a position.
 */
#include "snapshot/node_details.h"

#include <algorithm>
#include <array>

#include "scan/wmi/wql.h"
#include "snapshot/property_format.h"
#include "tree/categories.h"

namespace rigview::snapshot {
namespace {

// Which section's builders fill each category node, in the order of kCategories (OS, Enclosure,
// Processor, ... Lock, Battery (UPS)).
constexpr std::array<SectionId, 32> kCategorySections = {
    SectionId::Os,       SectionId::Enclosure,   SectionId::Cpu,       SectionId::Memory,
    SectionId::Keyboard, SectionId::Pointing,    SectionId::Baseboard, SectionId::Pci,
    SectionId::Bios,     SectionId::Video,       SectionId::DiskDrive, SectionId::Cd,
    SectionId::Floppy,   SectionId::MemoryCards, SectionId::Tape,      SectionId::Usb,
    SectionId::Ieee1394, SectionId::Ethernet,    SectionId::Scsi,      SectionId::Wireless,
    SectionId::Serial,   SectionId::Parallel,    SectionId::Sound,     SectionId::Fan,
    SectionId::PBattery, SectionId::InfraRed,    SectionId::Pcmcia,    SectionId::Refrigeration,
    SectionId::HeatPipe, SectionId::Temperature, SectionId::Enclosure, SectionId::Battery,
};
// Keeps both tables the same length, so adding a category without its section fails to compile.
static_assert(kCategorySections.size() == std::tuple_size_v<decltype(kCategories)>);

// The properties that name a part, best first.
constexpr std::array<std::string_view, 12> kNameProperties = {"Name",         "Model",
                                                              "Caption",      "Description",
                                                              "Product",      "SlotDesignation",
                                                              "BankLabel",    "DeviceLocator",
                                                              "HardwareType", "ExternalReferenceDesignator",
                                                              "Tag",          "Manufacturer"};

}  // namespace

// Matched by key in kCategories order; an unknown key gives nullopt.
std::optional<SectionId> category_section(std::string_view category_key) {
  for (std::size_t i = 0; i < kCategories.size(); ++i)
    if (kCategories[i].key == category_key) return kCategorySections[i];
  return std::nullopt;
}

// Gives an empty NodePart for an out-of-range node, a root, or a node its parent does not list.
// Otherwise it takes the entry at the node's index among its siblings.
NodePart node_part(const Snapshot& snapshot, const HardwareTree& tree, int node) {
  if (node < 0 || static_cast<std::size_t>(node) >= tree.size()) return {};
  const int parent = tree.node(node).parent;
  if (parent < 0) return {};
  const auto& siblings = tree.node(parent).children;
  const auto at = std::find(siblings.begin(), siblings.end(), node);
  if (at == siblings.end()) return {};
  return child_parts(snapshot, tree, parent)[static_cast<std::size_t>(at - siblings.begin())];
}

std::vector<NodePart> child_parts(const Snapshot& snapshot, const HardwareTree& tree, int node) {
  if (node < 0 || static_cast<std::size_t>(node) >= tree.size()) return {};
  const TreeNode& category = tree.node(node);
  std::vector<NodePart> parts(category.children.size());
  const auto id = category_section(category.key);
  const Section* section = id ? snapshot.section(*id) : nullptr;
  if (!section) return parts;
  const auto kept = section->kept();
  std::size_t ordinal = 0;
  // Children drawn as not detected get no instance and do not advance ordinal. For example, images
  // ok, not detected, ok with kept A, B give A, empty, B. Extra detected children beyond the kept
  // instances stay empty.
  for (std::size_t i = 0; i < parts.size() && ordinal < kept.size(); ++i)
    if (tree.node(category.children[i]).image != kNotDetectedImage) parts[i] = {section, kept[ordinal++]};
  return parts;
}

std::vector<DetailRow> instance_details(const std::string& class_name, const Instance& instance) {
  // What names the part first, in the naming order; the rest as the scan read it.
  std::vector<const Property*> order;
  std::vector<bool> placed(instance.properties.size());
  // Matching ignores case, so every property matching a naming name is moved up, in
  // kNameProperties order. Rows whose text comes out empty are dropped below.
  for (const std::string_view name : kNameProperties)
    for (std::size_t i = 0; i < instance.properties.size(); ++i)
      if (!placed[i] && wmi::iequals(instance.properties[i].first, name)) {
        order.push_back(&instance.properties[i]);
        placed[i] = true;
      }
  for (std::size_t i = 0; i < instance.properties.size(); ++i)
    if (!placed[i]) order.push_back(&instance.properties[i]);
  std::vector<DetailRow> rows;
  for (const Property* p : order) {
    std::string text = property_text(class_name, p->first, p->second);
    if (!text.empty()) rows.push_back({property_label(p->first), std::move(text)});
  }
  return rows;
}

namespace {

// The first of the naming properties the instance has.
const std::string* given_name(const Instance& instance) {
  // Only a non-empty string counts, so a null, a number or an empty Name falls through to the next
  // naming property.
  for (const std::string_view property : kNameProperties)
    if (const wmi::Value* v = instance.find(property);
        v && v->kind == wmi::Value::Kind::String && !v->string.empty())
      return &v->string;
  return nullptr;
}

}  // namespace

std::string instance_name(const Section& section, const Instance& instance) {
  if (const std::string* name = given_name(instance)) return *name;
  // Nothing names it: the section's label and its place among the section's parts.
  const auto kept = section.kept();
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i] == &instance) return instance_name(section, instance, i);
  return section.label;
}

std::string instance_name(const Section& section, const Instance& instance, std::size_t kept_index) {
  if (const std::string* name = given_name(instance)) return *name;
  // Positions count from 1: kept_index 1 in a section labelled "Fan" gives "Fan 2".
  return section.label + " " + std::to_string(kept_index + 1);
}

}  // namespace rigview::snapshot
