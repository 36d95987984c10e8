#pragma once
// What the privileged helper hands the scan: the SMBIOS entry point and structure table, with the
// machine's serial numbers, asset tags, UUID and OEM strings blanked. Bytes in, bytes out; no I/O here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rigview {

struct SmbiosDump {
  std::vector<std::uint8_t> entry_point;
  std::vector<std::uint8_t> table;
};

inline constexpr std::size_t kMaxEntryPoint = 64;       // an SMBIOS 3 entry point is 24 bytes, 2.x 31
inline constexpr std::size_t kMaxDumpTable = 1u << 20;  // real tables are a few KiB

// Blanks, in place, every field that identifies this one machine rather than its kind of hardware:
// serial numbers, asset tags and OEM strings become blanks of the same length, UUIDs become zeros. Walks the
// table as the decoder does and stops where it would.
void blank_identifiers(std::span<std::uint8_t> table);

// The helper's output: a header line "RIGVIEW-SMBIOS 1 <entry point size> <table size>\n", then the
// entry point's bytes, then the table's.
std::string encode_dump(const SmbiosDump& dump);
// Reads the helper's output back; none, with the reason in `error`, for anything else.
std::optional<SmbiosDump> decode_dump(std::string_view bytes, std::string& error);

}  // namespace rigview
