/*
 * Renders the snapshot back into report text and hands it to the ordinary tree builder, so an
 * opened snapshot builds like a live scan.
 */
#include "snapshot/open.h"

#include <sstream>

#include "snapshot/capture.h"

namespace rigview::snapshot {

ReadResult build_from_snapshot(const Snapshot& snapshot, InventoryState& state, SlotSwitchboard& slots) {
  std::istringstream report(report_text(snapshot));
  return build_tree(report, snapshot.host_name, snapshot.host_address, state, slots);
}

}  // namespace rigview::snapshot
