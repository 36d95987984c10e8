#pragma once
// What the fleet table flags: hosts that could not be read or scanned, parts changed since a host's
// previous scan, hosts that share what should be one machine's own (cloned disk images, merged
// machines), the odd one out among hosts of one board model, and scans older than a given age.
#include <optional>
#include <string>
#include <vector>

#include "fleet/read.h"
#include "fleet/summary.h"

namespace rigview::fleet {

enum class FlagKind { Trouble, Failed, Changed, Shared, OddOneOut, Stale };

struct Flag {
  FlagKind kind;
  std::vector<std::string> hosts;
  std::string text;                  // one line
  std::vector<std::string> details;  // lines below it: the changes
};

struct FlagOptions {
  long long now = 0;              // seconds since the epoch
  std::optional<int> stale_days;  // none: no scan is too old
};

// The kind's name in the JSON output and the page: "trouble", "failed", "changed", ...
std::string_view kind_name(FlagKind kind);

// `summaries` holds one summary per host of the fleet, in its order (empty ones for hosts without a
// snapshot). Flags come in the order of the kinds, then of the hosts.
std::vector<Flag> find_flags(const Fleet& fleet, const std::vector<Summary>& summaries,
                             const FlagOptions& options);

// A serial number or UUID that firmware makers ship unchanged on every board ("To be filled by O.E.M.",
// "0123456789", all zeros): no identity, so hosts sharing it are not flagged as one machine.
bool is_placeholder_identifier(std::string_view text);

// Seconds since the epoch of a snapshot's "2026-12-13T09:30:00Z"; none for any other text.
std::optional<long long> parse_iso_utc(std::string_view text);

}  // namespace rigview::fleet
