#pragma once
// SMBIOS structure table decoding: bytes in, structures out. Reading the table is someone else's job.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// Decodes a structure table: stops at the end-of-table structure (type 127), at a header shorter than
// 4 bytes, or at a structure running past the end. Strings are trimmed of blanks; control bytes
// become '.'.
std::vector<SmbiosStructure> parse_smbios(std::span<const std::uint8_t> table);

}  // namespace rigview
