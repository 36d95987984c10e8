#pragma once
// Names of processors as lshw and lscpu give them: the maker of an x86 vendor id, and the maker and core
// of an Arm CPU's implementer and part numbers (arm64's /proc/cpuinfo has no model name).
#include <optional>
#include <string>
#include <string_view>

namespace rigview {

// "GenuineIntel" -> "Intel Corp.", "AuthenticAMD" -> "Advanced Micro Devices [AMD]"; an id it does not
// know is its own name.
std::string cpu_maker(std::string_view vendor_id);

// The implementer's name (0x41 -> "ARM"); none when unknown.
std::optional<std::string_view> arm_implementer(unsigned implementer);
// The core's name (0x41, 0xd0b -> "Cortex-A76"); none when unknown.
std::optional<std::string_view> arm_part(unsigned implementer, unsigned part);

}  // namespace rigview
