#pragma once
// SMBIOS structure table decoding: bytes in, structures out. Reading the table is someone else's job.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rigview {

struct SmbiosStructure {
  std::uint8_t type = 0;
  std::uint16_t handle = 0;
  std::vector<std::uint8_t> formatted;  // the whole formatted area, header included
  std::vector<std::string> strings;     // the string set, string 1 first

  // A byte, word or double word of the formatted area by offset; none past its end.
  std::optional<std::uint8_t> byte(std::size_t offset) const;
  std::optional<std::uint16_t> word(std::size_t offset) const;
  std::optional<std::uint32_t> dword(std::size_t offset) const;
  // The string a string field points to; none for index 0, a dangling index or an offset past the end.
  std::optional<std::string> string(std::size_t offset) const;
};

// Where one structure lies in a table: its formatted area, and each string of its string set.
struct SmbiosLayout {
  std::size_t start = 0;  // the offset of its header in the table
  std::size_t length = 0;
  std::vector<std::pair<std::size_t, std::size_t>> strings;  // offset in the table and length, string 1 first
};

// The structures of a table as every reader of it walks them: up to the end-of-table structure (type
// 127, not included), a header shorter than 4 bytes, a structure running past the end or a string set
// without its terminating NUL.
std::vector<SmbiosLayout> smbios_layout(std::span<const std::uint8_t> table);

// Decodes a structure table (the structures smbios_layout finds). Strings are trimmed of blanks; control
// bytes become '.'.
std::vector<SmbiosStructure> parse_smbios(std::span<const std::uint8_t> table);

}  // namespace rigview
