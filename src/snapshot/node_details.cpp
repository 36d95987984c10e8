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
static_assert(kCategorySections.size() == std::tuple_size_v<decltype(kCategories)>);

// The properties that name a part, best first.
constexpr std::array<std::string_view, 12> kNameProperties = {"Name",         "Model",
                                                              "Caption",      "Description",
                                                              "Product",      "SlotDesignation",
                                                              "BankLabel",    "DeviceLocator",
                                                              "HardwareType", "ExternalReferenceDesignator",
                                                              "Tag",          "Manufacturer"};

}  // namespace

std::optional<SectionId> category_section(std::string_view category_key) {
  for (std::size_t i = 0; i < kCategories.size(); ++i)
    if (kCategories[i].key == category_key) return kCategorySections[i];
  return std::nullopt;
}

NodePart node_part(const Snapshot& snapshot, const HardwareTree& tree, int node) {
  if (node < 0 || static_cast<std::size_t>(node) >= tree.size()) return {};
  const TreeNode& part = tree.node(node);
  if (part.parent < 0 || part.image == kNotDetectedImage) return {};
  const TreeNode& category = tree.node(part.parent);
  const auto id = category_section(category.key);
  if (!id) return {};
  const Section* section = snapshot.section(*id);
  if (!section) return {};
  std::size_t ordinal = 0;
  for (const int child : category.children) {
    if (child == node) break;
    if (tree.node(child).image != kNotDetectedImage) ++ordinal;
  }
  const auto kept = section->kept();
  if (ordinal >= kept.size()) return {};
  return {section, kept[ordinal]};
}

std::vector<DetailRow> instance_details(const std::string& class_name, const Instance& instance) {
  // What names the part first, in the naming order; the rest as the scan read it.
  std::vector<const Property*> order;
  for (const std::string_view name : kNameProperties)
    for (const Property& p : instance.properties)
      if (wmi::iequals(p.first, name)) order.push_back(&p);
  for (const Property& p : instance.properties)
    if (std::find(order.begin(), order.end(), &p) == order.end()) order.push_back(&p);
  std::vector<DetailRow> rows;
  for (const Property* p : order) {
    std::string text = property_text(class_name, p->first, p->second);
    if (!text.empty()) rows.push_back({property_label(p->first), std::move(text)});
  }
  return rows;
}

std::string instance_name(const Section& section, const Instance& instance) {
  for (const std::string_view property : kNameProperties) {
    const wmi::Value v = instance.get(property);
    if (v.kind == wmi::Value::Kind::String && !v.string.empty()) return v.string;
  }
  // Nothing names it: the section's label and its place among the section's parts.
  const auto kept = section.kept();
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i] == &instance) return section.label + " " + std::to_string(i + 1);
  return section.label;
}

}  // namespace rigview::snapshot
