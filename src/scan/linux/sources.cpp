#include "scan/linux/sources.h"

#include <cstdio>

#include "util/text.h"

namespace rigview {
namespace {
constexpr std::size_t kMaxSmbiosTable = 1u << 20;  // SMBIOS 3 allows 4 GiB; real tables are a few KiB
}

std::string PciDevice::name() const {
  if (!vendor_name.empty() && !device_name.empty()) return vendor_name + " " + device_name;
  char ids[32];
  std::snprintf(ids, sizeof ids, "%04x:%04x", vendor, device);
  return (vendor_name.empty() ? std::string("PCI device") : vendor_name) + " " + ids;
}

const std::vector<SmbiosStructure>& LinuxSources::smbios() {
  if (!smbios_) {
    smbios_.emplace();
    if (auto table = root.bytes("/sys/firmware/dmi/tables/DMI", kMaxSmbiosTable))
      *smbios_ = parse_smbios(*table);
  }
  return *smbios_;
}

bool LinuxSources::has_smbios_table() {
  return !smbios().empty();
}

std::vector<const SmbiosStructure*> LinuxSources::smbios_of_type(std::uint8_t type) {
  std::vector<const SmbiosStructure*> out;
  for (const auto& s : smbios())
    if (s.type == type) out.push_back(&s);
  return out;
}

const std::vector<PciDevice>& LinuxSources::pci() {
  if (pci_) return *pci_;
  pci_.emplace();
  for (const std::string& address : root.list("/sys/bus/pci/devices")) {
    const std::string dir = "/sys/bus/pci/devices/" + address;
    PciDevice d;
    d.address = address;
    d.class_code = static_cast<unsigned>(root.number(dir + "/class", 16).value_or(0));
    d.vendor = static_cast<unsigned>(root.number(dir + "/vendor", 16).value_or(0));
    d.device = static_cast<unsigned>(root.number(dir + "/device", 16).value_or(0));
    d.has_driver = root.exists(dir + "/driver");
    const UdevProperties props = names.udev("+pci:" + address);
    const auto v = props.find("ID_VENDOR_FROM_DATABASE");
    const auto m = props.find("ID_MODEL_FROM_DATABASE");
    d.vendor_name = v != props.end() ? v->second : names.pci_vendor(d.vendor);
    d.device_name = m != props.end() ? m->second : names.pci_device(d.vendor, d.device);
    pci_->push_back(std::move(d));
  }
  return *pci_;
}

const PciDevice* LinuxSources::pci_at(const std::string& address) {
  for (const auto& d : pci())
    if (d.address == address) return &d;
  return nullptr;
}

bool is_pci_function_name(const std::string& part) {
  return part.size() == 12 && part[4] == ':' && part[7] == ':' && part[10] == '.';
}

int pci_depth(const std::string& device_path) {
  int depth = 0;
  for (const std::string_view part : split(device_path, '/'))
    depth += is_pci_function_name(std::string(part)) ? 1 : 0;
  return depth;
}

std::optional<std::string> LinuxSources::pci_parent(const std::string& device_path) {
  // The last component that names a PCI function ("dddd:bb:dd.f") is the nearest PCI device.
  std::optional<std::string> found;
  for (const std::string_view part : split(device_path, '/'))
    if (is_pci_function_name(std::string(part))) found = std::string(part);
  return found;
}

}  // namespace rigview
