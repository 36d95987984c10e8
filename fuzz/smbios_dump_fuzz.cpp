// libFuzzer target: any bytes as the privileged helper's output, and as a structure table to blank.
// Properties: a dump that decodes encodes to bytes that decode the same; a refusal says why; blanking
// keeps the table's size, and blanking a blanked table changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "scan/privileged/smbios_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto dump = decode_dump(bytes, error)) {
    const auto again = decode_dump(encode_dump(*dump), error);
    if (!again || again->entry_point != dump->entry_point || again->table != dump->table) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  std::vector<std::uint8_t> table(data, data + size);
  blank_identifiers(table);
  if (table.size() != size) std::abort();
  std::vector<std::uint8_t> twice = table;
  blank_identifiers(twice);
  if (twice != table) std::abort();
  return 0;
}
