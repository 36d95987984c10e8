/*
 * Anonymizes a snapshot in two passes. The Anonymizer's constructor collects known identifiers:
 * the host name and address, system UUID, board serial, and every string of a property whose name
 * marks an identifier. run then replaces them. Identity fields and identifying properties are
 * replaced whole, while report lines and other strings are scrubbed for the identifiers
 * find_identifiers finds in them. A replacement is empty in Blank mode, or an HMAC-SHA256 token in
 * Hash mode, so the same identifier and salt always give the same token.
 */
#include "snapshot/anonymize.h"

#include <array>
#include <cstdint>
#include <span>

#include "scan/wmi/wql.h"
#include "snapshot/identifiers.h"
#include "util/hmac_sha256.h"
#include "util/text.h"

namespace rigview::snapshot {
namespace {

// Parts of property names that mark what identifies one machine, its owner or its network.
constexpr std::array<std::string_view, 20> kIdentifyingNames = {
    "serial",
    "uuid",
    "guid",
    "macaddress",
    "permanentaddress",
    "networkaddress",
    "ipaddress",
    "ipsubnet",
    "gateway",
    "dnshostname",
    "csname",
    "username",
    "registereduser",
    "organization",
    "domain",
    "workgroup",
    "uniq",
    "wwn",
    "assettag",
    "identifyingnumber",
};

// A case-insensitive substring test: "SerialNumber" matches "serial", and "MACAddress" matches
// "macaddress".
bool identifying_name(std::string_view name) {
  const std::string lower = to_lower(name);
  for (const auto part : kIdentifyingNames)
    if (lower.find(part) != std::string::npos) return true;
  return false;
}

bool only_blanks(std::string_view text) {
  return trim_spaces(text).empty();
}

class Anonymizer {
 public:
  Anonymizer(const Snapshot& snapshot, const AnonymizeOptions& options) : options_(options) {
    // The host's name stands as a word in the OS's and the computer's rows; short names count too.
    known_.add(snapshot.host_name, 2);
    known_.add(snapshot.host_address);
    known_.add(snapshot.identity.system_uuid);
    known_.add(snapshot.identity.board_serial);
    for (const Section& section : snapshot.sections)
      for (const Instance& instance : section.instances)
        for (const auto& [name, value] : instance.properties)
          if (identifying_name(name)) learn(value, wmi::iequals(name, "CSName") ? 2 : 4);
  }

  // Every value was learned in the constructor from the unchanged snapshot, so values replaced
  // earlier here cannot hide those that are still to be found in later text.
  void run(Snapshot& snapshot) const {
    snapshot.host_name = whole(snapshot.host_name);
    snapshot.host_address = whole(snapshot.host_address);
    // The machine identity is no secret of the machine, but it follows the machine wherever it is posted.
    for (std::string* id :
         {&snapshot.identity.machine, &snapshot.identity.system_uuid, &snapshot.identity.board_serial})
      *id = whole(*id);
    for (Section& section : snapshot.sections) {
      // Report lines are free text, so only the identifiers found inside them are replaced.
      for (std::string& line : section.values) line = scrub(line);
      for (Instance& instance : section.instances)
        for (auto& [name, value] : instance.properties) blank(value, identifying_name(name));
    }
  }

 private:
  void learn(const wmi::Value& value, std::size_t min_length) {
    if (value.kind == wmi::Value::Kind::String) known_.add(value.string, min_length);
    // Recurses into array items, so each string in a list is learned too.
    for (const wmi::Value& item : value.items) learn(item, min_length);
  }

  std::string replacement(std::string_view canonical) const {
    return options_.mode == AnonymizeOptions::Mode::Hash ? identifier_token(canonical, options_.salt)
                                                         : std::string();
  }

  // A text that is an identifier as a whole.
  std::string whole(std::string_view text) const {
    // A blank or empty text stays as it is, so an absent identifier does not turn into a token in
    // Hash mode.
    if (only_blanks(text)) return std::string(text);
    return replacement(canonical_identifier(text));
  }

  // A text with every identifier in it replaced.
  std::string scrub(std::string_view text) const {
    // The loop copies the text before each span, writes the replacement, and resumes at the span's
    // end. This expects the spans in order and not overlapping.
    const auto spans = find_identifiers(text, known_);
    if (spans.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (const IdentifierSpan& span : spans) {
      out.append(text.substr(from, span.begin - from));
      out += replacement(span.canonical);
      from = span.end;
    }
    out.append(text.substr(from));
    // A line left with only blanks becomes empty, so Blank mode leaves no line of spaces.
    return only_blanks(out) ? std::string() : out;
  }

  void blank(wmi::Value& value, bool by_name) const {
    switch (value.kind) {
      case wmi::Value::Kind::String:
        value.string = by_name ? whole(value.string) : scrub(value.string);
        break;
      case wmi::Value::Kind::Integer:
        // An identifying integer becomes the token of its decimal text in Hash mode, which turns
        // it from an integer into a string. In Blank mode it becomes null. Integers under other
        // names are kept.
        if (by_name)
          value = options_.mode == AnonymizeOptions::Mode::Hash
                      ? wmi::Value::of(replacement(std::to_string(value.integer)))
                      : wmi::Value::null();
        break;
      case wmi::Value::Kind::Array:
        for (auto& item : value.items) blank(item, by_name);
        break;
      default:
        break;
    }
  }

  // Held by reference, so the Anonymizer must not outlive the options; anonymize uses both within
  // one call.
  const AnonymizeOptions& options_;
  KnownIdentifiers known_;
};

}  // namespace

bool looks_like_identifier(std::string_view text) {
  const std::string_view t = trim_spaces(text);
  const auto spans = find_identifiers(t);
  // True only when exactly one pattern match covers the whole trimmed text. Known values are not
  // passed, so only the forms themselves count.
  return spans.size() == 1 && spans[0].begin == 0 && spans[0].end == t.size();
}

std::string identifier_token(std::string_view identifier, std::string_view salt) {
  const auto bytes = [](std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  const Sha256Digest digest = hmac_sha256(bytes(salt), bytes(identifier));
  // 64 bits: no two identifiers of a fleet share a token by chance.
  constexpr char kHex[] = "0123456789abcdef";
  std::string token = "anon-";
  // The first 8 digest bytes, each as two lowercase hex digits, give "anon-" followed by 16
  // digits.
  for (std::size_t i = 0; i < 8; ++i) {
    token += kHex[digest[i] >> 4];
    token += kHex[digest[i] & 15];
  }
  return token;
}

void anonymize(Snapshot& snapshot, const AnonymizeOptions& options) {
  // Built on the unchanged snapshot, then applied to it.
  const Anonymizer anonymizer(snapshot, options);
  anonymizer.run(snapshot);
}

}  // namespace rigview::snapshot
