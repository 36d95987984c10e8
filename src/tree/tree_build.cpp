#include "tree/tree_build.h"

#include "tree/builders.h"
#include "tree/categories.h"

namespace rigview {

ReadResult build_tree(const std::filesystem::path& report, std::string_view host_name, std::string_view ip,
                      InventoryState& state, SlotSwitchboard& slots) {
  make_categories(state.tree, host_name, ip, state.captions, state.builders);
  PartBuilders builders(state.tree, *state.buffer, slots, state.builders);
  return read_report(report, *state.buffer, [&](SectionId id) { builders.build_section(id); });
}

}  // namespace rigview
