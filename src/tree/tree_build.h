#pragma once
// Builds the hardware tree from a report file: the categories first, then every section's builders.
#include <filesystem>
#include <memory>
#include <string_view>

#include "inventory/report_reader.h"
#include "inventory/section_buffer.h"
#include "model/slot_switches.h"
#include "tree/builder_state.h"
#include "tree/hardware_tree.h"

namespace rigview {

// The inventory's long-lived state: one of each for the whole program.
struct InventoryState {
  HardwareTree tree;
  std::unique_ptr<SectionBuffer> buffer = std::make_unique<SectionBuffer>();  // large: kept off the stack
  BuilderState builders;
  StatusCaptions captions;
};

// make_categories, then read_report with every section handed to its builders.
ReadResult build_tree(const std::filesystem::path& report, std::string_view host_name, std::string_view ip,
                      InventoryState& state, SlotSwitchboard& slots);
ReadResult build_tree(std::istream& report, std::string_view host_name, std::string_view ip,
                      InventoryState& state, SlotSwitchboard& slots);

// The builders alone, over a report, on a tree whose categories exist already.
ReadResult read_into_tree(std::istream& report, InventoryState& state, SlotSwitchboard& slots);

}  // namespace rigview
