#pragma once
// Parsers of the kernel's text files the scan reads: text in, records out. Reading the files is the
// class readers' job, so tests and fuzzers can hand these any text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigview {

// One "processor" block of /proc/cpuinfo.
struct CpuInfo {
  std::string processor;      // "processor": the logical CPU's number
  std::string package = "0";  // "physical id"; "0" when the block has none
  std::string model, vendor;  // "model name", "vendor_id"
  // Arm: "CPU implementer" and "CPU part" (hex); "Hardware" (the SoC) and "Model" (the board), which
  // some kernels write once, after the last block.
  std::optional<unsigned long long> implementer, part;
  std::string hardware, board;
  std::optional<long long> mhz;             // "cpu MHz", rounded; x86 only
  std::optional<long long> cores, threads;  // "cpu cores" and "siblings": of the whole package
  bool hypervisor = false;                  // "flags" holds "hypervisor": the CPU runs in a virtual machine
};
std::vector<CpuInfo> parse_cpuinfo(std::string_view text);

// A "Key:   value kB" line of /proc/meminfo, in kibibytes; none when absent or not a number.
std::optional<long long> meminfo_kib(std::string_view text, std::string_view key);

// One device of /proc/bus/input/devices.
struct InputDevice {
  unsigned bus = 0;  // BUS_* of <linux/input.h>
  unsigned vendor = 0, product = 0;
  std::string name, phys, sysfs, uniq, handlers, key_bits;
  std::string prop_bits;  // "B: PROP=": INPUT_PROP_* bits, as hex words
};
std::vector<InputDevice> parse_input_devices(std::string_view text);
// Whether key code `code` is set in a KEY= bitmap (hex words, most significant first); the same for any
// bitmap of that form (PROP=).
bool has_key(std::string_view bitmap, unsigned code);

}  // namespace rigview
