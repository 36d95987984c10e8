/*
 * Turns a fleet's scan results into a list of flags and appends them in this order: trouble and
 * failures the hosts reported, changes between each host's previous and current snapshot,
 * identifiers held by more than one host, hosts that differ from the rest of their board model,
 * and scans older than a limit. The helpers shared and odd_ones append to the same vector as
 * find_flags. summaries is read by the same index as fleet.hosts, so it must hold an entry for
 * every host. Placeholder identifiers are left out of the sharing checks.
 */
#include "fleet/flags.h"

#include <ctime>
#include <map>
#include <set>

#include "snapshot/diff.h"
#include "util/text.h"

namespace rigview::fleet {
namespace {

// Firmware fill-ins seen on many boards, compared without case and blanks around them.
constexpr std::string_view kPlaceholders[] = {
    "",
    "none",
    "n/a",
    "na",
    "default string",
    "to be filled by o.e.m.",
    "to be filled by oem",
    "system serial number",
    "base board serial number",
    "chassis serial number",
    "serial number",
    "not specified",
    "not applicable",
    "not available",
    "unknown",
    "invalid",
    "0123456789",
    "123456789",
    "1234567890",
    "03000200-0400-0500-0006-000700080009",
};

// The separator goes only between items, so one item gives itself back and none gives an empty
// string.
std::string join(const std::vector<std::string>& items, std::string_view separator = ", ") {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// Hosts that share one value of an identity: one flag for each value held by two or more hosts.
void shared(std::vector<Flag>& flags, std::string_view what,
            const std::map<std::string, std::set<std::string>>& by_value) {
  // by_value is ordered, so flags come out by value, and each flag's host names come sorted from
  // the set.
  for (const auto& [value, hosts] : by_value) {
    if (hosts.size() < 2) continue;
    std::vector<std::string> names(hosts.begin(), hosts.end());
    flags.push_back({FlagKind::Shared,
                     names,
                     std::string(what) + " '" + printable_text(value) + "' shared by " + join(names),
                     {}});
  }
}

// A compared attribute: its label and a captureless function that renders a host's value as text,
// so equal text means equal value.
struct Attribute {
  std::string_view name;
  std::string (*value)(const Summary&);
};
// Zero memory and an empty firmware string both render as unknown, so such hosts form one group of
// their own.
constexpr Attribute kCompared[] = {
    {"memory total",
     [](const Summary& s) { return s.memory_bytes ? binary_size(s.memory_bytes) : std::string("unknown"); }},
    {"firmware version",
     [](const Summary& s) { return s.firmware.empty() ? std::string("unknown") : s.firmware; }},
    {"disk count", [](const Summary& s) { return std::to_string(s.disks.size()); }},
};

// Among hosts of one board model, the value most of them have; a host with another value is the odd one
// out. Without a majority every host is named with its value.
void odd_ones(std::vector<Flag>& flags, const std::string& board, const std::vector<std::size_t>& members,
              const Fleet& fleet, const std::vector<Summary>& summaries) {
  for (const Attribute& a : kCompared) {
    std::map<std::string, std::vector<std::string>> by_value;
    // Groups host names by the rendered value; a single group means all hosts agree and nothing is
    // flagged.
    for (const std::size_t i : members) by_value[a.value(summaries[i])].push_back(fleet.hosts[i].name);
    if (by_value.size() < 2) continue;
    const std::string group =
        std::to_string(members.size()) + " hosts of board '" + printable_text(board) + "'";
    const std::pair<const std::string, std::vector<std::string>>* majority = nullptr;
    // A majority means strictly more than half, which at most one value can have. Of 5 hosts, 3
    // sharing a value give 6 > 5; of 4 split 2 and 2, 4 > 4 fails.
    for (const auto& entry : by_value)
      if (entry.second.size() * 2 > members.size()) majority = &entry;
    if (majority) {
      for (const auto& [value, hosts] : by_value) {
        if (&value == &majority->first) continue;
        flags.push_back({FlagKind::OddOneOut,
                         hosts,
                         join(hosts) + ": " + std::string(a.name) + " " + printable_text(value) + " where " +
                             std::to_string(majority->second.size()) + " of the " + group + " have " +
                             printable_text(majority->first),
                         {}});
      }
    } else {
      // Without a majority, one flag names every host of the board and lists each value with its
      // hosts.
      std::vector<std::string> hosts, parts;
      for (const auto& [value, names] : by_value) {
        hosts.insert(hosts.end(), names.begin(), names.end());
        parts.push_back(join(names) + " " + printable_text(value));
      }
      flags.push_back({FlagKind::OddOneOut,
                       hosts,
                       "the " + group + " differ in " + std::string(a.name) + ": " + join(parts, "; "),
                       {}});
    }
  }
}

}  // namespace

std::string_view kind_name(FlagKind kind) {
  switch (kind) {
    case FlagKind::Trouble:
      return "trouble";
    case FlagKind::Failed:
      return "failed";
    case FlagKind::Changed:
      return "changed";
    case FlagKind::Shared:
      return "shared";
    case FlagKind::OddOneOut:
      return "odd-one-out";
    case FlagKind::Stale:
      return "stale";
  }
  return "";
}

// The text is trimmed and lowered before it is checked against the list, so ' N/A ' matches n/a.
bool is_placeholder_identifier(std::string_view text) {
  const std::string t = to_lower(trim_spaces(text));
  for (const std::string_view p : kPlaceholders)
    if (t == p) return true;
  // One character repeated ("00000000", "xxxxxxxx", "ffffffff-ffff-..." with its dashes).
  char first = 0;
  // Dashes are ignored and every other character must equal the first. So 00000000 and an all-f
  // UUID count as placeholders, as does text made only of dashes.
  for (const char c : t) {
    if (c == '-') continue;
    if (!first) first = c;
    if (c != first) return false;
  }
  return true;
}

std::optional<long long> parse_iso_utc(std::string_view text) {
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  // A non-digit makes a field -1, which the range checks below reject: a bad year gives -1901 and
  // a bad day gives -1.
  const auto field = [&](std::size_t at, std::size_t length) -> int {
    int n = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  std::tm tm{};
  tm.tm_year = field(0, 4) - 1900;
  tm.tm_mon = field(5, 2) - 1;
  tm.tm_mday = field(8, 2);
  tm.tm_hour = field(11, 2);
  tm.tm_min = field(14, 2);
  tm.tm_sec = field(17, 2);
  // Seconds up to 60 admit a leap second.
  if (tm.tm_year < 0 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 ||
      tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 60)
    return std::nullopt;
  // timegm reads the fields as UTC and returns seconds since the epoch.
  return static_cast<long long>(timegm(&tm));
}

std::vector<Flag> find_flags(const Fleet& fleet, const std::vector<Summary>& summaries,
                             const FlagOptions& options) {
  std::vector<Flag> flags;
  for (const std::string& t : fleet.trouble) flags.push_back({FlagKind::Trouble, {}, t, {}});
  for (const Host& h : fleet.hosts)
    if (!h.trouble.empty()) flags.push_back({FlagKind::Trouble, {h.name}, h.name + ": " + h.trouble, {}});
  for (const Host& h : fleet.hosts)
    if (!h.failure.empty()) flags.push_back({FlagKind::Failed, {h.name}, h.name + ": " + h.failure, {}});

  for (const Host& h : fleet.hosts) {
    // Only hosts with both snapshots are compared, and a host with no changes gets no flag.
    if (!h.current || !h.previous) continue;
    const auto changes = snapshot::compare(*h.previous, *h.current);
    if (changes.empty()) continue;
    Flag flag{FlagKind::Changed,
              {h.name},
              h.name + ": " + snapshot::change_summary(changes) + " since " +
                  printable_text(h.previous->scanned_at),
              {}};
    const std::string lines = snapshot::change_text(changes);
    // Each nonblank line of the change text becomes one detail, made printable.
    for (const std::string_view line : split(lines, '\n'))
      if (!line.empty()) flag.details.push_back(printable_text(line));
    flags.push_back(std::move(flag));
  }

  std::map<std::string, std::set<std::string>> machines, uuids, boards, disks;
  for (std::size_t i = 0; i < fleet.hosts.size(); ++i) {
    const Host& h = fleet.hosts[i];
    if (!h.current) continue;
    const snapshot::Identity& id = h.current->identity;
    if (!id.machine.empty()) machines[id.machine].insert(h.name);
    // UUIDs are grouped lowercased, so case alone does not split them; machine identities and
    // serials must match exactly.
    if (!is_placeholder_identifier(id.system_uuid)) uuids[to_lower(id.system_uuid)].insert(h.name);
    if (!is_placeholder_identifier(id.board_serial)) boards[id.board_serial].insert(h.name);
    for (const Disk& d : summaries[i].disks)
      if (!is_placeholder_identifier(d.serial)) disks[d.serial].insert(h.name);
  }
  shared(flags, "machine identity", machines);
  shared(flags, "system UUID", uuids);
  shared(flags, "board serial", boards);
  shared(flags, "disk serial", disks);

  std::map<std::string, std::vector<std::size_t>> by_board;
  for (std::size_t i = 0; i < fleet.hosts.size(); ++i)
    if (fleet.hosts[i].current && !summaries[i].board.empty()) by_board[summaries[i].board].push_back(i);
  for (const auto& [board, members] : by_board)
    if (members.size() >= 2) odd_ones(flags, board, members, fleet, summaries);

  if (options.stale_days) {
    // The limit is in seconds, like options.now and the scan time. With 7 days, a scan 8.5 days
    // old gives 734400 > 604800 and is reported as 8 days ago, because whole days are rounded
    // down.
    const long long limit = static_cast<long long>(*options.stale_days) * 86400;
    for (const Host& h : fleet.hosts) {
      if (!h.current) continue;
      const auto at = parse_iso_utc(h.current->scanned_at);
      // A scan time that cannot be read is itself reported as a stale flag.
      if (!at)
        flags.push_back({FlagKind::Stale, {h.name}, h.name + ": the time of the scan cannot be read", {}});
      else if (options.now - *at > limit)
        flags.push_back({FlagKind::Stale,
                         {h.name},
                         h.name + ": scanned " + std::to_string((options.now - *at) / 86400) +
                             " days ago, more than " + std::to_string(*options.stale_days),
                         {}});
    }
  }
  return flags;
}

}  // namespace rigview::fleet
