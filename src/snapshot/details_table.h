#pragma once
// What a details view shows for a tree node, as plain rows: a category's parts side by side, one part's
// properties, or the scan itself with what changed since the scan before it.
#include <string>
#include <vector>

#include "snapshot/diff.h"
#include "snapshot/snapshot.h"

namespace rigview::snapshot {

struct DetailsTable {
  std::vector<std::string> headers;
  // A row of one cell is a heading across the table; the others have a cell a header.
  std::vector<std::vector<std::string>> rows;
};

// At most this many property columns beside a category's part names.
inline constexpr std::size_t kCategoryColumns = 4;

// One row a kept instance: its name, then the properties that tell parts apart best (size, interface,
// clock speed, ...), else those most parts have; the ones that only repeat the name left out.
DetailsTable category_table(const Section& section);

// The instance's properties: label and value with its unit.
DetailsTable part_table(const Section& section, const Instance& instance);

// Host, address, time of the scan and program; then, when there was a scan to compare with, the
// changes under "Changes since the last scan".
DetailsTable scan_table(const Snapshot& snapshot, const std::vector<PartChange>* changes);

// The heading over the changes.
inline constexpr std::string_view kChangesHeading = "Changes since the last scan";

}  // namespace rigview::snapshot
