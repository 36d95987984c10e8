// libFuzzer target: any text as /proc/cpuinfo, /proc/meminfo and /proc/bus/input/devices, every field
// read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/linux/proc_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t total = 0;
  // Every parsed field is added into total, so no parser's output can be discarded unread; a
  // missing number counts as 0.
  for (const auto& cpu : rigview::parse_cpuinfo(text))
    total += cpu.processor.size() + cpu.package.size() + cpu.model.size() + cpu.vendor.size() +
             cpu.mhz.value_or(0) + cpu.cores.value_or(0) + cpu.threads.value_or(0) +
             cpu.implementer.value_or(0) + cpu.part.value_or(0) + cpu.hardware.size() + cpu.board.size() +
             (cpu.hypervisor ? 1 : 0);
  // Both keys are looked up in the same text, and a missing key counts as 0.
  for (const char* key : {"MemTotal", "MemAvailable"}) total += rigview::meminfo_kib(text, key).value_or(0);
  for (const auto& device : rigview::parse_input_devices(text)) {
    total += device.name.size() + device.phys.size() + device.uniq.size() + device.handlers.size();
    // These codes include 0, and 63 and 64 on either side of a 64-bit boundary.
    for (unsigned code : {0u, 16u, 30u, 44u, 63u, 64u, 767u})
      total += rigview::has_key(device.key_bits, code) ? 1 : 0;
    total += rigview::has_key(device.prop_bits, 1) ? 1 : 0;
  }
  // The comparison exists only so that total is used; a sum of exactly the largest size_t is all
  // that would return 1.
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
