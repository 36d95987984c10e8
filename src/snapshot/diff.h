#pragma once
// What changed between two snapshots: parts added and removed, and the values that differ on the
// parts both have. Readings that change from one minute to the next (temperatures, fan and clock
// speeds, charge) are no change of hardware and are left out.
#include <string>
#include <vector>

#include "snapshot/snapshot.h"

namespace rigview::snapshot {

struct ValueChange {
  std::string property;
  std::string before;  // raw values, not rounded to units, so that any difference shows
  std::string after;
};

struct PartChange {
  enum class Kind { Added, Removed, Changed };
  Kind kind;
  std::string section;              // the report section's label
  std::string part;                 // the part's name
  std::vector<ValueChange> values;  // Changed only
};

// Parts are the kept instances of each section; two parts are the same when their identity (device ID,
// else name) is, the n-th of a name matching the n-th.
std::vector<PartChange> compare(const Snapshot& before, const Snapshot& after);

// "2 parts added, 1 removed, 3 changed" / "No hardware changes".
std::string change_summary(const std::vector<PartChange>& changes);

// One line a change, then its values indented: "+ Disk Drive: ST2000DM008", "~ Memory: Bank 1" ...
// Control characters in the snapshot's texts are spaces here, so a terminal shows them as text.
std::string change_text(const std::vector<PartChange>& changes);

}  // namespace rigview::snapshot
