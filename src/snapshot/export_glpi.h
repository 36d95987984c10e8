#pragma once
// A snapshot in the GLPI inventory format (the JSON the GLPI server's native inventory takes), so a
// Rigview scan can be sent where the administrator's agents send theirs.
#include <string>

#include "snapshot/snapshot.h"

namespace rigview::snapshot {

// One "Computer" inventory: the firmware, board and system, processors, memory modules (sizes in MiB),
// disks (decimal MB, as the reference agent writes them), graphics, network adapters, sound and the
// operating system. Properties a scan did not read are left out rather than sent empty.
std::string export_glpi(const Snapshot& snapshot);

}  // namespace rigview::snapshot
