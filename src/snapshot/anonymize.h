#pragma once
// A snapshot that can be posted publicly: every identifier of the one machine removed, or replaced by a
// token that is the same for the same identifier on every machine anonymized with the same salt.
#include <string>
#include <string_view>

#include "snapshot/snapshot.h"

namespace rigview::snapshot {

struct AnonymizeOptions {
  enum class Mode { Blank, Hash };
  Mode mode = Mode::Blank;
  std::string salt;  // Hash: the fleet's secret key
};

// What goes, wherever it stands (host name and address, the machine identity, property values, report
// lines):
// - the values of properties whose name marks an identifier (serial numbers, UUIDs and GUIDs, MAC and
//   IP addresses, WWNs, asset tags, host, domain and user names), whole;
// - MAC addresses in every spelling (also inside interface and device names), GUIDs, 32-digit UUIDs,
//   WWNs, IPv4 and IPv6 addresses, user names in home folder paths, the serial of a USB device ID;
// - the identity's machine id, system UUID and board serial (the hypervisor stays);
// - every further occurrence, as a word, of the host name and of the identifying values above.
// Blank mode removes them (a value that was only an identifier becomes empty, an identifying number
// null); Hash mode writes "anon-" and 16 hex digits of a keyed hash of the identifier instead, MAC
// addresses and GUIDs in one spelling so that every spelling gives the same token.
void anonymize(Snapshot& snapshot, const AnonymizeOptions& options = {});

// Whether the whole text (blanks around it aside) has the form of a MAC address, a GUID or a UUID.
bool looks_like_identifier(std::string_view text);

// The token that stands for an identifier in Hash mode.
std::string identifier_token(std::string_view identifier, std::string_view salt);

}  // namespace rigview::snapshot
