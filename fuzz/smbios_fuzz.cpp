// libFuzzer target: any bytes as an SMBIOS structure table, every field read back, and the privileged
// helper's blanking of identifiers over it.
#include <cstddef>
#include <cstdint>
#include <span>

#include <vector>

#include "scan/linux/smbios.h"
#include "scan/privileged/smbios_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& s : rigview::parse_smbios(std::span(data, size)))
    for (std::size_t offset = 0; offset < s.formatted.size() + 2; ++offset) {
      (void)s.byte(offset);
      (void)s.word(offset);
      (void)s.string(offset);
    }
  // The privileged helper's filter walks the same table: it keeps its size and its structures.
  std::vector<std::uint8_t> table(data, data + size);
  rigview::blank_identifiers(table);
  if (table.size() != size ||
      rigview::parse_smbios(table).size() != rigview::parse_smbios(std::span(data, size)).size())
    __builtin_trap();
  return 0;
}
