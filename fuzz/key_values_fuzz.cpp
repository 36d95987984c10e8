// libFuzzer target: any text as a KEY=value file (os-release, uevent) and as a udev database file.
// Properties: every key read is a line's text before its first '=', never holding a line end; a udev
// property comes from an "E:" line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scan/linux/sysroot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, value] : rigview::parse_key_values(text)) {
    if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos) std::abort();
    if (text.find(key + "=") == std::string::npos) std::abort();
  }
  for (const auto& [key, value] : rigview::parse_udev_data(text)) {
    if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos) std::abort();
    if (text.find("E:" + key + "=") == std::string::npos) std::abort();
  }
  return 0;
}
