#pragma once
// Test helpers: a report text made from just the sections a test cares about, and a build of it.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inventory/report_sections.h"
#include "model/slot_table.h"
#include "tree/tree_build.h"

namespace rigview::test {

// Instances of a section, each a list of its value lines.
using Instances = std::vector<std::vector<std::string>>;

// A full report, every section in file order; sections not given are written with count 0.
inline std::string make_report(const std::map<SectionId, Instances>& sections) {
  std::string text;
  for (const ReportSection& s : kReportSections) {
    const auto it = sections.find(s.id);
    const Instances none;
    const Instances& inst = it == sections.end() ? none : it->second;
    text += std::string(s.label) + "\r\n" + std::to_string(inst.size()) + "\r\n";
    for (const auto& values : inst)
      for (int v = 0; v < s.lines; ++v)
        text += (v < static_cast<int>(values.size()) ? values[v] : "") + "\r\n";
  }
  return text + "\r\n";
}

// Categories, then the builders, starting from the build cycle's reset.
struct Built {
  InventoryState state;
  SlotSwitches slots;
  ReadResult result;

  explicit Built(const std::string& report) {
    apply_reset_column(slots);
    std::istringstream in(report);
    result = build_tree(in, "HOST", "10.0.0.1", state, slots);
  }
  explicit Built(const std::map<SectionId, Instances>& sections) : Built(make_report(sections)) {}

  // "key|text|image" of each child of a node, in order.
  std::vector<std::string> children(const std::string& key) const {
    std::vector<std::string> out;
    const TreeNode* parent = state.tree.find(key);
    if (!parent) return {"<no node " + key + ">"};
    for (int c : parent->children) {
      const TreeNode& n = state.tree.node(c);
      out.push_back(n.key + "|" + n.text + "|" + n.image);
    }
    return out;
  }

  // Slots on beyond the seven that are on whatever the report says.
  std::vector<std::string> lit() const {
    static const std::vector<std::string> always = {"slot_vm1",  "slot_vm_ps2",  "slot_vm_nbc1", "slot_vm121",
                                                    "psu_frame", "slot_cad_xyz", "slot_base1"};
    std::vector<std::string> out;
    for (std::string_view name : slots.switched_on())
      if (std::find(always.begin(), always.end(), name) == always.end()) out.emplace_back(name);
    return out;
  }
};

}  // namespace rigview::test
