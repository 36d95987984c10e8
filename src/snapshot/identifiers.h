#pragma once
// Where identifiers of one machine stand in a text: MAC addresses in every spelling, GUIDs and UUIDs,
// WWNs, IP addresses, user names in home folder paths, the serial of a USB device ID, and texts already
// known to identify the machine (its serial numbers, its host name) wherever they recur.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rigview::snapshot {

// One identifier in a text: bytes [begin, end), and the form it is compared by, the same for every
// spelling of it ("00:1A:2B:3C:4D:5E", "001a.2b3c.4d5e" and "enx001a2b3c4d5e" all give "001a2b3c4d5e").
struct IdentifierSpan {
  std::size_t begin = 0, end = 0;
  std::string canonical;
};

// Texts known to identify the machine, found again wherever they stand as a whole word.
class KnownIdentifiers {
 public:
  // `min_length`: shorter texts are not looked for elsewhere (a two-letter host name still is; a
  // four-character placeholder serial such as "None" holds no digit and is not).
  void add(std::string_view text, std::size_t min_length = 4);
  // The length of the longest known text at `pos`, when one starts and ends there on word bounds.
  std::size_t match(std::string_view text, std::size_t pos) const;
  bool empty() const { return texts_.empty(); }

 private:
  std::unordered_set<std::string> texts_;
  std::set<std::size_t, std::greater<>> lengths_;  // longest first
};

// Every identifier in the text, in order, not overlapping.
std::vector<IdentifierSpan> find_identifiers(std::string_view text, const KnownIdentifiers& known = {});

// The form a whole identifier is compared by: MAC addresses and GUIDs as lower-case hex digits only,
// anything else unchanged (without blanks around it).
std::string canonical_identifier(std::string_view text);

}  // namespace rigview::snapshot
