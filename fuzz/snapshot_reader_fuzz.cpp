// libFuzzer target: any bytes as a snapshot file. Properties: a snapshot that reads writes back to text
// that reads the same; the tree, details, exports, comparison and anonymizing built from it never crash,
// and a snapshot compared with itself has no changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/slot_switches.h"
#include "snapshot/anonymize.h"
#include "snapshot/diff.h"
#include "snapshot/export.h"
#include "snapshot/json.h"
#include "snapshot/node_details.h"
#include "snapshot/open.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview;
  const auto read = snapshot::parse_snapshot(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.snapshot) {
    if (read.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  snapshot::Snapshot snap = *read.snapshot;
  const std::string written = snapshot::to_json(snap);
  const auto again = snapshot::parse_snapshot(written);
  if (!again.snapshot || snapshot::to_json(*again.snapshot) != written) std::abort();
  if (!snapshot::compare(snap, snap).empty()) std::abort();

  InventoryState inventory;
  SlotSwitches slots;
  snapshot::build_from_snapshot(snap, inventory, slots);
  for (std::size_t i = 0; i < inventory.tree.size(); ++i)
    for (const snapshot::NodePart& part : snapshot::child_parts(snap, inventory.tree, static_cast<int>(i)))
      if (part.instance) (void)snapshot::instance_details(part.section->class_name, *part.instance);
  (void)snapshot::export_text(snap, inventory.tree);
  (void)snapshot::export_html(snap, inventory.tree, "");
  snapshot::Snapshot hashed = snap;
  snapshot::anonymize(snap);
  (void)snapshot::compare(*read.snapshot, snap);
  snapshot::anonymize(hashed, {snapshot::AnonymizeOptions::Mode::Hash, "salt"});
  (void)snapshot::to_json(hashed);
  return 0;
}
