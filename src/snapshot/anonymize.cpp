#include "snapshot/anonymize.h"

#include <array>
#include <cctype>

#include "util/text.h"

namespace rigview::snapshot {
namespace {

// Parts of property names that mark what identifies one machine.
constexpr std::array<std::string_view, 5> kIdentifyingNames = {"serial", "uuid", "macaddress",
                                                               "permanentaddress", "networkaddress"};

bool identifying_name(std::string_view name) {
  const std::string lower = to_lower(name);
  for (const auto part : kIdentifyingNames)
    if (lower.find(part) != std::string::npos) return true;
  return false;
}

bool hex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Hex groups of the given lengths separated by one of the separators.
bool hex_groups(std::string_view text, std::initializer_list<std::size_t> groups,
                std::string_view separators) {
  std::size_t pos = 0, n = 0;
  for (const std::size_t length : groups) {
    if (n++ > 0) {
      if (pos >= text.size() || separators.find(text[pos]) == std::string_view::npos) return false;
      ++pos;
    }
    for (std::size_t i = 0; i < length; ++i, ++pos)
      if (pos >= text.size() || !hex(text[pos])) return false;
  }
  return pos == text.size();
}

void blank(wmi::Value& value, bool by_name) {
  switch (value.kind) {
    case wmi::Value::Kind::String:
      if (by_name || looks_like_identifier(value.string)) value.string.clear();
      break;
    case wmi::Value::Kind::Integer:
      if (by_name) value = wmi::Value::null();
      break;
    case wmi::Value::Kind::Array:
      for (auto& item : value.items) blank(item, by_name);
      break;
    default:
      break;
  }
}

}  // namespace

bool looks_like_identifier(std::string_view text) {
  const std::string_view t = trim_spaces(text);
  return hex_groups(t, {2, 2, 2, 2, 2, 2}, ":-") || hex_groups(t, {8, 4, 4, 4, 12}, "-");
}

void anonymize(Snapshot& snapshot) {
  // The machine identity is no secret of the machine, but it follows the machine wherever it is posted.
  snapshot.identity.machine.clear();
  snapshot.identity.system_uuid.clear();
  snapshot.identity.board_serial.clear();
  for (Section& section : snapshot.sections) {
    for (std::string& line : section.values)
      if (looks_like_identifier(line)) line.clear();
    for (Instance& instance : section.instances)
      for (auto& [name, value] : instance.properties) blank(value, identifying_name(name));
  }
}

}  // namespace rigview::snapshot
