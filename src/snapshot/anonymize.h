#pragma once
// A snapshot that can be posted publicly: serial numbers, UUIDs and MAC addresses blanked.
#include "snapshot/snapshot.h"

namespace rigview::snapshot {

// Blanks (empties) every property whose name marks a serial number, a UUID or a MAC address, and every
// text value that has the form of a MAC address or a UUID, wherever it stands (report lines too), and
// the identity's machine id, system UUID and board serial.
void anonymize(Snapshot& snapshot);

// Whether a text has the form of a MAC address ("00:1A:2B:3C:4D:5E", "-" too) or a UUID.
bool looks_like_identifier(std::string_view text);

}  // namespace rigview::snapshot
