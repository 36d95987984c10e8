#include "snapshot/identifiers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "util/text.h"

namespace rigview::snapshot {
namespace {

bool alnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool hex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool digit(char c) {
  return c >= '0' && c <= '9';
}
char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::size_t hex_run(std::string_view t, std::size_t pos) {
  std::size_t n = 0;
  while (pos + n < t.size() && hex(t[pos + n])) ++n;
  return n;
}

// Whether the text ends at `pos` or a character that cannot continue a word follows.
bool word_ends(std::string_view t, std::size_t pos) {
  return pos >= t.size() || !alnum(t[pos]);
}

std::string lower_hex(std::string_view t) {
  std::string out;
  for (const char c : t)
    if (hex(c)) out += lower(c);
  return out;
}

bool starts_with_nocase(std::string_view t, std::size_t pos, std::string_view prefix) {
  if (t.size() - pos < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(t[pos + i]) != prefix[i]) return false;
  return true;
}

using Match = std::optional<IdentifierSpan>;

Match span(std::size_t begin, std::size_t end, std::string canonical) {
  return IdentifierSpan{begin, end, std::move(canonical)};
}

// Six or more hex pairs, one separator (':' or '-') between them: MAC addresses, EUI-64s, WWNs with colons.
Match hex_pairs(std::string_view t, std::size_t i) {
  std::size_t pos = i, end = i, pairs = 0;
  char separator = 0;
  while (pos + 2 <= t.size() && hex(t[pos]) && hex(t[pos + 1]) && word_ends(t, pos + 2)) {
    ++pairs;
    end = pos + 2;
    if (end + 1 >= t.size() || (t[end] != ':' && t[end] != '-') || (separator && t[end] != separator)) break;
    separator = t[end];
    pos = end + 1;
  }
  if (pairs < 6) return {};
  return span(i, end, lower_hex(t.substr(i, end - i)));
}

// "0011.2233.4455": a MAC address as some switches write it.
Match dotted_mac(std::string_view t, std::size_t i) {
  for (std::size_t g = 0; g < 3; ++g) {
    const std::size_t at = i + g * 5;
    if (hex_run(t, at) != 4 || (g < 2 && (at + 4 >= t.size() || t[at + 4] != '.'))) return {};
  }
  if (!word_ends(t, i + 14) || (i + 15 < t.size() && t[i + 14] == '.' && alnum(t[i + 15]))) return {};
  return span(i, i + 14, lower_hex(t.substr(i, 14)));
}

// A GUID, braced or not: 8-4-4-4-12 hex digits.
Match guid(std::string_view t, std::size_t i) {
  const bool braced = i < t.size() && t[i] == '{';
  std::size_t pos = i + (braced ? 1 : 0);
  constexpr std::array<std::size_t, 5> kGroups = {8, 4, 4, 4, 12};
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    if (g > 0) {
      if (pos >= t.size() || t[pos] != '-') return {};
      ++pos;
    }
    if (hex_run(t, pos) < kGroups[g]) return {};
    pos += kGroups[g];
  }
  if (braced) {
    if (pos >= t.size() || t[pos] != '}') return {};
    ++pos;
  }
  if (!word_ends(t, pos)) return {};
  return span(i, pos, lower_hex(t.substr(i, pos - i)));
}

// 32 hex digits and nothing more: a UUID without dashes (a machine ID, a disk's GUID).
Match bare_uuid(std::string_view t, std::size_t i) {
  if (hex_run(t, i) != 32 || !word_ends(t, i + 32)) return {};
  return span(i, i + 32, lower_hex(t.substr(i, 32)));
}

// A WWN: "naa." or "eui." and 16 or more hex digits, or "0x" and exactly 16; the prefix stays.
Match wwn(std::string_view t, std::size_t i) {
  for (const std::string_view prefix : {"naa.", "eui.", "wwn-0x", "0x"}) {
    if (!starts_with_nocase(t, i, prefix)) continue;
    const std::size_t at = i + prefix.size(), n = hex_run(t, at);
    const bool fits = prefix == "0x" ? n == 16 : n >= 16;
    if (fits && word_ends(t, at + n)) return span(at, at + n, lower_hex(t.substr(at, n)));
  }
  return {};
}

// An interface named after its MAC address: "enx001a2b3c4d5e", "wlx..."; the prefix stays.
Match interface_mac(std::string_view t, std::size_t i) {
  if (!starts_with_nocase(t, i, "enx") && !starts_with_nocase(t, i, "wlx")) return {};
  if (hex_run(t, i + 3) != 12 || !word_ends(t, i + 15)) return {};
  return span(i + 3, i + 15, lower_hex(t.substr(i + 3, 12)));
}

// Four numbers up to 255 with dots between them, not part of a longer dotted number.
Match ipv4(std::string_view t, std::size_t i) {
  if (i > 0 && t[i - 1] == '.') return {};
  std::size_t pos = i;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= t.size() || t[pos] != '.') return {};
      ++pos;
    }
    std::size_t n = 0;
    int value = 0;
    while (pos + n < t.size() && digit(t[pos + n]) && n < 4) value = value * 10 + (t[pos + n++] - '0');
    if (n == 0 || n > 3 || value > 255) return {};
    pos += n;
  }
  if (!word_ends(t, pos) || (pos + 1 < t.size() && t[pos] == '.' && digit(t[pos + 1]))) return {};
  return span(i, pos, std::string(t.substr(i, pos - i)));
}

// An IPv6 address: hex groups of up to four digits with colons, eight of them or fewer with one "::",
// the last two groups possibly written as an IPv4 address.
Match ipv6(std::string_view t, std::size_t i) {
  if (i > 0 && (t[i - 1] == ':' || t[i - 1] == '.')) return {};
  std::size_t end = i;
  while (end < t.size() && (hex(t[end]) || t[end] == ':' || t[end] == '.')) ++end;
  if (!word_ends(t, end)) return {};
  std::string_view run = t.substr(i, end - i);
  while (run.ends_with('.')) run.remove_suffix(1);  // the end of a sentence
  if (run.ends_with(':') && !run.ends_with("::")) run.remove_suffix(1);
  const std::size_t gap = run.find("::");
  if (gap != std::string_view::npos && run.find("::", gap + 1) != std::string_view::npos) return {};
  const auto groups = split(run, ':');
  std::size_t filled = 0;
  bool any_hex = false;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string_view group = groups[g];
    if (group.empty()) continue;
    if (g + 1 == groups.size() && group.find('.') != std::string_view::npos) {
      if (!ipv4(group, 0) || ipv4(group, 0)->end != group.size()) return {};
      filled += 2;
      any_hex = true;
      continue;
    }
    if (group.size() > 4 || hex_run(group, 0) != group.size()) return {};
    ++filled;
    any_hex = true;
  }
  const bool fits = gap != std::string_view::npos ? filled <= 7 : filled == 8 && groups.size() == 8;
  if (!any_hex || !fits || run.find(':') == std::string_view::npos) return {};
  std::string canonical;
  for (const char c : run) canonical += lower(c);
  return span(i, i + run.size(), std::move(canonical));
}

// The user name of a home folder: "/home/alice/...", "/Users/alice", "C:\Users\alice".
Match home_user(std::string_view t, std::size_t i) {
  for (const std::string_view prefix : {"/home/", "/users/", "\\users\\"}) {
    if (!starts_with_nocase(t, i, prefix)) continue;
    const std::size_t at = i + prefix.size();
    std::size_t n = 0;
    while (at + n < t.size() &&
           (alnum(t[at + n]) || t[at + n] == '.' || t[at + n] == '_' || t[at + n] == '-'))
      ++n;
    if (n > 0) return span(at, at + n, std::string(t.substr(at, n)));
  }
  return {};
}

// The serial a USB device ID ends in: "USB\VID_0781&PID_5581\4C530001231231109123" and the storage
// form "USBSTOR\DISK&VEN_...\4C530001231231109123&0". IDs Windows makes up ("5&2d1b4d0e&0&1") start with
// one digit and '&' and are no serial.
Match usb_serial(std::string_view t) {
  const std::string_view trimmed = trim_spaces(t);
  if (!starts_with_nocase(trimmed, 0, "usb\\") && !starts_with_nocase(trimmed, 0, "usbstor\\")) return {};
  const std::size_t slash = trimmed.rfind('\\');
  const std::string_view last = trimmed.substr(slash + 1);
  const std::string_view serial = last.substr(0, last.find('&'));
  if (serial.size() < 5 || std::count(trimmed.begin(), trimmed.end(), '\\') < 2) return {};
  const std::size_t begin = static_cast<std::size_t>(trimmed.data() - t.data()) + slash + 1;
  return span(begin, begin + serial.size(), std::string(serial));
}

}  // namespace

void KnownIdentifiers::add(std::string_view text, std::size_t min_length) {
  const std::string_view t = trim_spaces(text);
  // Only what stands as a word: no blanks inside (placeholders like "To Be Filled By O.E.M." have them),
  // a letter or digit at both ends.
  if (t.size() < min_length || t.size() > 128 || !alnum(t.front()) || !alnum(t.back())) return;
  for (const char c : t)
    if (c == ' ' || c == '\t') return;
  if (min_length >= 4 && std::none_of(t.begin(), t.end(), digit)) return;
  texts_.emplace(t);
  lengths_.insert(t.size());
}

std::size_t KnownIdentifiers::match(std::string_view text, std::size_t pos) const {
  for (const std::size_t length : lengths_) {
    if (text.size() - pos < length || !word_ends(text, pos + length)) continue;
    if (texts_.count(std::string(text.substr(pos, length)))) return length;
  }
  return 0;
}

namespace {

using Matcher = Match (*)(std::string_view, std::size_t);
// Forms that start where a word does, most specific first; the whole-text forms are the first four.
constexpr std::array<Matcher, 8> kAtWordStart = {guid, hex_pairs,     dotted_mac, bare_uuid,
                                                 wwn,  interface_mac, ipv4,       ipv6};

}  // namespace

std::vector<IdentifierSpan> find_identifiers(std::string_view text, const KnownIdentifiers& known) {
  std::vector<IdentifierSpan> spans;
  const Match serial = usb_serial(text);
  for (std::size_t i = 0; i < text.size();) {
    Match found;
    if (serial && i == serial->begin) found = serial;
    if (!found && (text[i] == '/' || text[i] == '\\')) found = home_user(text, i);
    if (!found && (i == 0 || !alnum(text[i - 1]))) {
      for (const Matcher matcher : kAtWordStart)
        if ((found = matcher(text, i))) break;
      if (!found && !known.empty() && alnum(text[i]))
        if (const std::size_t n = known.match(text, i))
          found = span(i, i + n, canonical_identifier(text.substr(i, n)));
    }
    if (!found) {
      ++i;
      continue;
    }
    i = found->end > i ? found->end : i + 1;
    spans.push_back(std::move(*found));
  }
  return spans;
}

std::string canonical_identifier(std::string_view text) {
  const std::string_view t = trim_spaces(text);
  for (std::size_t k = 0; k < 4; ++k)
    if (const Match m = kAtWordStart[k](t, 0); m && m->end == t.size()) return m->canonical;
  return std::string(t);
}

}  // namespace rigview::snapshot
