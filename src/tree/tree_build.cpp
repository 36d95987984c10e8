/*
 * Runs a report through the section builders on the inventory's shared state. Both build_tree
 * overloads, one for a path and one for a stream, first reset the tree with make_categories and
 * then read; read_into_tree skips the reset and adds onto the existing categories.
 */
#include "tree/tree_build.h"

#include "tree/builders.h"
#include "tree/categories.h"

namespace rigview {

namespace {
// A template so one body serves both a path and a stream; the builders are made per read over the
// state's tree, buffer, builder state and the given slots.
template <typename Report>
ReadResult read_with_builders(Report&& report, InventoryState& state, SlotSwitchboard& slots) {
  PartBuilders builders(state.tree, *state.buffer, slots, state.builders);
  // Each section the reader finishes is handed by its id to the builders, which read it from the
  // shared buffer.
  return read_report(report, *state.buffer, [&](SectionId id) { builders.build_section(id); });
}
}  // namespace

ReadResult build_tree(const std::filesystem::path& report, std::string_view host_name, std::string_view ip,
                      InventoryState& state, SlotSwitchboard& slots) {
  make_categories(state.tree, host_name, ip, state.captions, state.builders);
  return read_with_builders(report, state, slots);
}

ReadResult build_tree(std::istream& report, std::string_view host_name, std::string_view ip,
                      InventoryState& state, SlotSwitchboard& slots) {
  make_categories(state.tree, host_name, ip, state.captions, state.builders);
  return read_with_builders(report, state, slots);
}

ReadResult read_into_tree(std::istream& report, InventoryState& state, SlotSwitchboard& slots) {
  return read_with_builders(report, state, slots);
}

}  // namespace rigview
