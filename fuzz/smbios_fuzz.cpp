// libFuzzer target: any bytes as an SMBIOS structure table, every field read back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "scan/linux/smbios.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& s : rigview::parse_smbios(std::span(data, size)))
    for (std::size_t offset = 0; offset < s.formatted.size() + 2; ++offset) {
      (void)s.byte(offset);
      (void)s.word(offset);
      (void)s.string(offset);
    }
  return 0;
}
