#include "scan/privileged/smbios_dump.h"

#include "scan/linux/smbios.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace rigview {
namespace {

// Identifying fields by structure type: string fields to blank (or all of its strings), and a UUID
// (16 bytes) or a binary serial number (2 bytes) to zero.
struct IdentifyingFields {
  std::uint8_t type;
  std::array<std::uint8_t, 2> strings;  // offsets of string fields; 0 for none
  std::uint8_t binary_offset;           // 0 for none
  std::uint8_t binary_size;
  bool all_strings = false;
};
constexpr std::array<IdentifyingFields, 8> kIdentifyingFields = {{
    {1, {0x07, 0}, 0x08, 16},  // system: serial number, UUID
    {2, {0x07, 0x08}, 0, 0},   // baseboard: serial number, asset tag
    {3, {0x07, 0x08}, 0, 0},   // enclosure: serial number, asset tag
    {4, {0x20, 0x21}, 0, 0},   // processor: serial number, asset tag
    // OEM strings: free text for the maker's and the owner's use; virtual machines pass provisioning
    // data and credentials there.
    {11, {0, 0}, 0, 0, true},
    {17, {0x18, 0x19}, 0, 0},  // memory device: serial number, asset tag
    {22, {0x07, 0}, 0x10, 2},  // portable battery: serial number, SBDS serial number
    {39, {0x08, 0x09}, 0, 0},  // power supply: serial number, asset tag
}};

void blank(std::span<std::uint8_t> table, std::pair<std::size_t, std::size_t> string) {
  std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(string.first), string.second, std::uint8_t{' '});
}

constexpr std::string_view kMagic = "RIGVIEW-SMBIOS 1";

}  // namespace

void blank_identifiers(std::span<std::uint8_t> table) {
  // The decoder's own walk, so that what it reads is what was blanked.
  for (const SmbiosLayout& s : smbios_layout(table)) {
    const std::uint8_t type = table[s.start];
    for (const IdentifyingFields& f : kIdentifyingFields) {
      if (f.type != type) continue;
      if (f.all_strings)
        for (const auto& string : s.strings) blank(table, string);
      for (const std::uint8_t offset : f.strings) {
        if (offset == 0 || offset >= s.length) continue;
        const std::size_t index = table[s.start + offset];
        if (index == 0 || index > s.strings.size()) continue;
        blank(table, s.strings[index - 1]);
      }
      if (f.binary_size != 0 && f.binary_offset + f.binary_size <= s.length)
        std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(s.start + f.binary_offset), f.binary_size,
                    std::uint8_t{0});
    }
  }
}

std::string encode_dump(const SmbiosDump& dump) {
  std::string out = std::string(kMagic) + " " + std::to_string(dump.entry_point.size()) + " " +
                    std::to_string(dump.table.size()) + "\n";
  out.append(dump.entry_point.begin(), dump.entry_point.end());
  out.append(dump.table.begin(), dump.table.end());
  return out;
}

std::optional<SmbiosDump> decode_dump(std::string_view bytes, std::string& error) {
  const auto line_end = bytes.find('\n');
  if (line_end == std::string_view::npos || !bytes.starts_with(std::string(kMagic) + " ")) {
    error = "the helper's output does not start with its header";
    return std::nullopt;
  }
  const std::string_view header = bytes.substr(kMagic.size() + 1, line_end - kMagic.size() - 1);
  std::size_t entry_size = 0, table_size = 0;
  const char* const end = header.data() + header.size();
  auto r = std::from_chars(header.data(), end, entry_size);
  if (r.ec == std::errc() && r.ptr < end && *r.ptr == ' ') r = std::from_chars(r.ptr + 1, end, table_size);
  if (r.ec != std::errc() || r.ptr != end) {
    error = "the helper's header does not give two sizes";
    return std::nullopt;
  }
  if (entry_size > kMaxEntryPoint || table_size > kMaxDumpTable) {
    error = "the helper announces more data than an SMBIOS table holds";
    return std::nullopt;
  }
  const std::string_view body = bytes.substr(line_end + 1);
  if (body.size() != entry_size + table_size) {
    error = "the helper's output is " + std::to_string(body.size()) + " bytes instead of " +
            std::to_string(entry_size + table_size);
    return std::nullopt;
  }
  SmbiosDump dump;
  dump.entry_point.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(entry_size));
  dump.table.assign(body.begin() + static_cast<std::ptrdiff_t>(entry_size), body.end());
  return dump;
}

}  // namespace rigview
