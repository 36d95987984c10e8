#include "scan/linux/hypervisor.h"

#include <array>

#include "scan/linux/dmi_identity.h"
#include "scan/linux/proc_text.h"
#include "scan/linux/smbios_fields.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

struct NamedBy {
  std::string_view word;  // at the start of the text
  std::string_view name;
};

// Firmware makers and products that are virtual machines, as the hypervisors fill their tables.
constexpr std::array<NamedBy, 17> kFirmwareNames = {{
    {"KVM", "KVM"},
    {"OpenStack", "KVM"},
    {"KubeVirt", "KVM"},
    {"QEMU", "QEMU"},
    {"VMware", "VMware"},
    {"VMW", "VMware"},
    {"innotek GmbH", "VirtualBox"},
    {"VirtualBox", "VirtualBox"},
    {"Xen", "Xen"},
    {"HVM domU", "Xen"},
    {"Bochs", "Bochs"},
    {"Parallels", "Parallels"},
    {"BHYVE", "bhyve"},
    {"Amazon EC2", "Amazon EC2"},
    {"Google Compute Engine", "Google Compute Engine"},
    {"Apple Virtualization", "Apple Virtualization"},
    {"Hyper-V", "Hyper-V"},
}};

// Clock sources a hypervisor gives its guests, and /sys/hypervisor/type and device-tree names.
constexpr std::array<NamedBy, 6> kGuestInterfaces = {{
    {"kvm-clock", "KVM"},
    {"hyperv_clocksource", "Hyper-V"},
    {"xen", "Xen"},
    {"linux,kvm", "KVM"},
    {"xen,xen", "Xen"},
    {"vmware", "VMware"},
}};

template <std::size_t N>
std::optional<std::string_view> named_by(std::string_view text, const std::array<NamedBy, N>& table) {
  for (const NamedBy& n : table)
    if (text.starts_with(n.word)) return n.name;
  return std::nullopt;
}

// What the kernel's guest drivers show: a paravirtual clock, Xen's own directory, the VMBus of
// Hyper-V, a device tree's hypervisor node.
std::optional<std::string_view> guest_interface(LinuxSources& src) {
  const std::string clocks =
      src.root.text("/sys/devices/system/clocksource/clocksource0/available_clocksource").value_or("");
  for (const std::string_view clock : split(clocks, ' '))
    if (const auto name = named_by(clock, kGuestInterfaces)) return name;
  if (const auto type = src.root.text("/sys/hypervisor/type"))
    if (const auto name = named_by(*type, kGuestInterfaces)) return name;
  if (const auto compatible = src.root.text("/proc/device-tree/hypervisor/compatible"))
    if (const auto name = named_by(*compatible, kGuestInterfaces)) return name;
  if (!src.root.list("/sys/bus/vmbus/devices").empty()) return "Hyper-V";
  return std::nullopt;
}

// The system and board records' makers and products, and the BIOS maker.
std::optional<std::string_view> firmware_identity(LinuxSources& src) {
  const auto field = [&](std::uint8_t type, std::size_t offset, std::string_view file) {
    if (src.has_smbios(type)) return src.smbios_of_type(type).front()->string(offset).value_or("");
    return src.root.text(std::string(kDmiId) + std::string(file)).value_or("");
  };
  const std::array<std::pair<std::string, std::string>, 3> pairs = {{
      {field(smbios::kSystem, smbios::system_info::kManufacturer, "sys_vendor"),
       field(smbios::kSystem, smbios::system_info::kProductName, "product_name")},
      {field(smbios::kBaseboard, smbios::baseboard::kManufacturer, "board_vendor"),
       field(smbios::kBaseboard, smbios::baseboard::kProduct, "board_name")},
      {field(smbios::kBios, smbios::bios::kVendor, "bios_vendor"), ""},
  }};
  for (const auto& [vendor, product] : pairs)
    if (const auto name = hypervisor_of_firmware(vendor, product)) return name;
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> hypervisor_of_firmware(std::string_view vendor, std::string_view product) {
  // Microsoft makes real machines too: only its virtual machine's product name tells Hyper-V.
  if (vendor.starts_with("Microsoft Corporation")) {
    if (product == "Virtual Machine") return "Hyper-V";
    return std::nullopt;
  }
  if (const auto name = named_by(vendor, kFirmwareNames)) return name;
  return named_by(product, kFirmwareNames);
}

HypervisorFacts detect_hypervisor(LinuxSources& src) {
  HypervisorFacts facts;
  const auto cpus = parse_cpuinfo(src.root.text("/proc/cpuinfo").value_or(""));
  facts.present = !cpus.empty() && cpus.front().hypervisor;
  const auto firmware = firmware_identity(src);
  const auto guest = guest_interface(src);
  // The firmware's name is the product's ("VirtualBox" over the KVM interface it offers), except QEMU's,
  // which is the emulator the accelerating hypervisor (KVM) runs behind.
  std::optional<std::string_view> name = firmware && *firmware != "QEMU" ? firmware
                                         : guest                         ? guest
                                                                         : firmware;
  if (name) facts.name = std::string(*name);
  facts.present = facts.present || facts.name.has_value();
  return facts;
}

}  // namespace rigview
