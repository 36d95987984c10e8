#pragma once
// Whether the machine runs under a hypervisor, and which: what lscpu and inxi report, read from files
// only (so a recorded tree tells it as the machine did).
#include <optional>
#include <string>
#include <string_view>

namespace rigview {

class LinuxSources;

struct HypervisorFacts {
  bool present = false;             // the processor says it runs under one, or a source names one
  std::optional<std::string> name;  // "KVM", "VMware", "Hyper-V", ...; none when nothing names it
};

// The hypervisor a firmware identity string names ("QEMU", "VMware, Inc.", "innotek GmbH"); none for a
// maker of real machines.
std::optional<std::string_view> hypervisor_of_firmware(std::string_view vendor, std::string_view product);

HypervisorFacts detect_hypervisor(LinuxSources& src);

}  // namespace rigview
