#pragma once
// Building the hardware tree and switching the model's slots from a snapshot, as a scan's report would.
#include "snapshot/snapshot.h"
#include "tree/tree_build.h"

namespace rigview::snapshot {

// The categories under the snapshot's host, then every section's builders over its report lines.
ReadResult build_from_snapshot(const Snapshot& snapshot, InventoryState& state, SlotSwitchboard& slots);

}  // namespace rigview::snapshot
