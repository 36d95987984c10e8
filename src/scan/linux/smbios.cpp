/*
 * Splits a raw SMBIOS structure table into structures and reads the fields of one structure by
 * offset. smbios_layout finds where each structure and each of its strings lies. parse_smbios
 * copies each formatted area and each cleaned string into a SmbiosStructure, whose accessors then
 * return none rather than read past that copy.
 */
#include "scan/linux/smbios.h"

#include "util/text.h"

namespace rigview {

std::optional<std::uint8_t> SmbiosStructure::byte(std::size_t offset) const {
  if (offset >= formatted.size()) return std::nullopt;
  return formatted[offset];
}

// Little-endian: bytes 0x34 then 0x12 give 0x1234. Both bytes must lie inside the formatted area.
std::optional<std::uint16_t> SmbiosStructure::word(std::size_t offset) const {
  if (offset + 1 >= formatted.size()) return std::nullopt;
  return static_cast<std::uint16_t>(formatted[offset] | (formatted[offset + 1] << 8));
}

std::optional<std::uint32_t> SmbiosStructure::dword(std::size_t offset) const {
  const auto low = word(offset), high = word(offset + 2);
  if (!low || !high) return std::nullopt;
  return static_cast<std::uint32_t>(*low) | (static_cast<std::uint32_t>(*high) << 16);
}

// The byte at offset is a 1-based index into the string set, so index 1 yields strings[0].
std::optional<std::string> SmbiosStructure::string(std::size_t offset) const {
  const auto index = byte(offset);
  if (!index || *index == 0 || *index > strings.size()) return std::nullopt;
  return strings[*index - 1];
}

namespace {
std::string clean(std::string_view raw) {
  std::string s;
  for (char c : raw) s += is_control_byte(c) ? '.' : c;
  return std::string(trim_spaces(s));
}
}  // namespace

std::vector<SmbiosLayout> smbios_layout(std::span<const std::uint8_t> table) {
  std::vector<SmbiosLayout> out;
  std::size_t pos = 0;
  while (pos + 4 <= table.size()) {
    const std::uint8_t type = table[pos];
    const std::uint8_t length = table[pos + 1];
    // A bad header ends the walk but keeps the structures already found.
    if (length < 4 || pos + length > table.size()) break;
    SmbiosLayout s{pos, length, {}};
    // String set: NUL-terminated strings, ended by an extra NUL (two NULs when there are none).
    std::size_t p = pos + length;
    bool terminated = false;
    // Trace: a structure at 0 with length 24, followed by A, NUL, B, NUL, NUL, records the strings
    // (24, 1) and (26, 1) and leaves p at 29, where the next header starts.
    if (p + 1 < table.size() && table[p] == 0 && table[p + 1] == 0) {
      p += 2;
      terminated = true;
    } else {
      while (p < table.size()) {
        const std::size_t start = p;
        while (p < table.size() && table[p] != 0) ++p;
        if (p >= table.size()) break;
        s.strings.emplace_back(start, p - start);
        ++p;
        if (p < table.size() && table[p] == 0) {
          ++p;
          terminated = true;
          break;
        }
      }
    }
    // The end-of-table structure itself is not added. p is taken as the next header only when the
    // string set closed.
    if (!terminated || type == 127) break;
    out.push_back(std::move(s));
    pos = p;
  }
  return out;
}

std::vector<SmbiosStructure> parse_smbios(std::span<const std::uint8_t> table) {
  std::vector<SmbiosStructure> out;
  for (const SmbiosLayout& layout : smbios_layout(table)) {
    SmbiosStructure& s = out.emplace_back();
    s.type = table[layout.start];
    // The handle is the little-endian word at bytes 2 and 3 of the header.
    s.handle = static_cast<std::uint16_t>(table[layout.start + 2] | (table[layout.start + 3] << 8));
    s.formatted.assign(table.begin() + static_cast<std::ptrdiff_t>(layout.start),
                       table.begin() + static_cast<std::ptrdiff_t>(layout.start + layout.length));
    for (const auto& [start, size] : layout.strings)
      s.strings.push_back(clean({reinterpret_cast<const char*>(table.data() + start), size}));
  }
  return out;
}

}  // namespace rigview
