/*
 * Gathers what the Linux class readers look up. The SMBIOS structures and the PCI functions are
 * each built on first use and cached in the LinuxSources object. The lists of power supplies and
 * hwmon chips are not cached, and further helpers walk sysfs device paths. Names come from the
 * udev and hardware databases behind names, with the PCI id database as a last resort.
 * smbios_of_type and pci_at return pointers into the cached vectors, which stay valid while the
 * object lives; use_smbios_table replaces the SMBIOS vector and so invalidates any pointers taken
 * before it.
 */
#include "scan/linux/sources.h"

#include <cstdio>

#include "util/text.h"

namespace rigview {
namespace {
// Passed to root.bytes as the read limit for the DMI table.
constexpr std::size_t kMaxSmbiosTable = 1u << 20;  // SMBIOS 3 allows 4 GiB; real tables are a few KiB
}

// When either name is missing, the ids appear in lowercase hex: with no names, 8086:15f3 gives
// "PCI device 8086:15f3", and a known vendor with an unknown device gives "<vendor> 8086:15f3".
std::string PciDevice::name() const {
  if (!vendor_name.empty() && !device_name.empty()) return vendor_name + " " + device_name;
  char ids[32];
  std::snprintf(ids, sizeof ids, "%04x:%04x", vendor, device);
  return (vendor_name.empty() ? std::string("PCI device") : vendor_name) + " " + ids;
}

const std::vector<SmbiosStructure>& LinuxSources::smbios() {
  if (!smbios_) {
    // Emplaced before reading, so an unreadable table caches an empty list and is not read again.
    smbios_.emplace();
    if (auto table = root.bytes("/sys/firmware/dmi/tables/DMI", kMaxSmbiosTable))
      *smbios_ = parse_smbios(*table);
  }
  return *smbios_;
}

bool LinuxSources::has_smbios(std::uint8_t type) {
  for (const auto& s : smbios())
    if (s.type == type) return true;
  return false;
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
    // An unreadable id file leaves 0 rather than dropping the device.
    d.class_code = static_cast<unsigned>(root.number(dir + "/class", 16).value_or(0));
    d.vendor = static_cast<unsigned>(root.number(dir + "/vendor", 16).value_or(0));
    d.device = static_cast<unsigned>(root.number(dir + "/device", 16).value_or(0));
    d.has_driver = root.exists(dir + "/driver");
    // Names from the udev database, else the hardware database by the device's modalias. The PCI id
    // database, whose parsing costs more than the rest of the scan, only for a device neither knows:
    // the hardware database is built from it, so a device it knows without a model name has none there.
    UdevProperties props = names.udev("+pci:" + address);
    if (!props.count("ID_VENDOR_FROM_DATABASE") || !props.count("ID_MODEL_FROM_DATABASE"))
      if (const auto modalias = root.text(dir + "/modalias")) props.merge(names.hwdb(*modalias));
    const auto v = props.find("ID_VENDOR_FROM_DATABASE");
    const auto m = props.find("ID_MODEL_FROM_DATABASE");
    // If either database name was found, the PCI id database is skipped, even for the other name,
    // which may then stay empty.
    if (v != props.end() || m != props.end()) {
      d.vendor_name = v != props.end() ? v->second : "";
      d.device_name = m != props.end() ? m->second : "";
    } else {
      d.vendor_name = names.pci_vendor(d.vendor);
      d.device_name = names.pci_device(d.vendor, d.device);
    }
    pci_->push_back(std::move(d));
  }
  return *pci_;
}

const PciDevice* LinuxSources::pci_at(const std::string& address) {
  for (const auto& d : pci())
    if (d.address == address) return &d;
  return nullptr;
}

std::vector<std::pair<std::string, PowerSupply>> LinuxSources::power_supplies() {
  std::vector<std::pair<std::string, PowerSupply>> out;
  for (const std::string& name : root.list("/sys/class/power_supply")) {
    const std::string dir = "/sys/class/power_supply/" + name + "/";
    out.emplace_back(
        name, PowerSupply{root.text(dir + "type"), root.text(dir + "scope"), root.text(dir + "present")});
  }
  return out;
}

std::vector<HwmonChip> LinuxSources::hwmon_chips() {
  std::vector<HwmonChip> out;
  for (const std::string& chip : root.list("/sys/class/hwmon")) {
    const std::string dir = "/sys/class/hwmon/" + chip + "/";
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const std::string& file : root.list(dir))
      if (is_hwmon_attribute(file)) attributes.emplace_back(file, root.text(dir + file).value_or(""));
    out.push_back(parse_hwmon_chip(root.text(dir + "name").value_or(""), attributes));
  }
  return out;
}

namespace {

// "2-1", "1-4.3": a USB device below a root hub ("usb2" is the root hub, "2-1:1.0" an interface).
bool is_usb_device_name(std::string_view part) {
  const auto dash = part.find('-');
  // "2-1" and "1-4.3" pass. "usb2" has no dash and "2-1:1.0" has a colon, so both fail.
  return dash != std::string_view::npos && dash > 0 && part.find(':') == std::string_view::npos &&
         part.substr(0, dash).find_first_not_of("0123456789") == std::string_view::npos &&
         dash + 1 < part.size() &&
         part.substr(dash + 1).find_first_not_of("0123456789.") == std::string_view::npos;
}

bool is_root_hub_name(std::string_view part) {
  return is_numbered(part, "usb");
}

}  // namespace

// Example: for /sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/net/enx0, usb2 opens the
// search, 2-1 is accepted and 2-1:1.0 is not, so the result is the path ending in /usb2/2-1. Empty
// components are skipped, so the result always starts with a single slash.
std::optional<std::string> last_device_below(const std::string& device_path, bool (*opens)(std::string_view),
                                             bool (*is_device)(std::string_view)) {
  std::optional<std::string> found;
  std::string prefix;
  bool below = false;
  for (const std::string_view part : split(device_path, '/')) {
    if (part.empty()) continue;
    prefix += "/";
    prefix += part;
    // Once set, below stays set, and the opening component is itself tested by is_device. Each
    // later match replaces found, so the deepest match wins.
    below = below || opens(part);
    if (below && is_device(part)) found = prefix;
  }
  return found;
}

// Only below a root hub ("usb2"): Thunderbolt routers and their services ("0-1", "0-1.0" below "domain0")
// are named the same way.
std::optional<std::string> LinuxSources::usb_device(const std::string& device_path) {
  return last_device_below(device_path, is_root_hub_name, is_usb_device_name);
}

std::pair<std::string, std::string> LinuxSources::usb_names(const std::string& dir) {
  const auto vendor_id = root.number(dir + "/idVendor", 16);
  const auto product_id = root.number(dir + "/idProduct", 16);
  std::string vendor, product;
  if (vendor_id && product_id) {
    char modalias[32];
    // The ids are masked to 16 bits and printed in uppercase hex: vendor 0x046d and product 0xc52b
    // give usb:v046DpC52B.
    std::snprintf(modalias, sizeof modalias, "usb:v%04llXp%04llX", *vendor_id & 0xFFFF, *product_id & 0xFFFF);
    UdevProperties props = names.hwdb(modalias);
    vendor = props["ID_VENDOR_FROM_DATABASE"];
    product = props["ID_MODEL_FROM_DATABASE"];
  }
  if (vendor.empty()) vendor = root.text(dir + "/manufacturer").value_or("");
  if (product.empty()) product = root.text(dir + "/product").value_or("");
  // The id fallback only fills the product; the vendor may stay empty.
  if (product.empty() && vendor_id && product_id) {
    char ids[32];
    std::snprintf(ids, sizeof ids, "USB device %04llx:%04llx", *vendor_id & 0xFFFF, *product_id & 0xFFFF);
    product = ids;
  }
  return {vendor, product};
}

std::optional<std::string> LinuxSources::driver(const std::string& device_path) {
  const auto bound = root.resolve(device_path + "/driver");
  if (!bound) return std::nullopt;
  const auto slash = bound->rfind('/');
  // The last component of the link target is the driver's name.
  return slash == std::string::npos ? *bound : bound->substr(slash + 1);
}

std::optional<std::string> LinuxSources::pci_pnp_id(const std::string& address) {
  const std::string dir = "/sys/bus/pci/devices/" + address + "/";
  const auto vendor = root.number(dir + "vendor", 16), device = root.number(dir + "device", 16);
  if (!vendor || !device) return std::nullopt;
  char ids[64];
  std::snprintf(ids, sizeof ids, "PCI\\VEN_%04llX&DEV_%04llX", *vendor & 0xFFFF, *device & 0xFFFF);
  std::string out = ids;
  const auto sub_vendor = root.number(dir + "subsystem_vendor", 16);
  const auto sub_device = root.number(dir + "subsystem_device", 16);
  if (sub_vendor && sub_device) {
    // The subsystem device comes first, then the subsystem vendor: device 0x0000 and vendor 0x8086
    // give SUBSYS_00008086.
    std::snprintf(ids, sizeof ids, "&SUBSYS_%04llX%04llX", *sub_device & 0xFFFF, *sub_vendor & 0xFFFF);
    out += ids;
  }
  // The revision is optional; without it the id ends after the subsystem part, or after the device
  // when that is missing too.
  if (const auto revision = root.number(dir + "revision", 16)) {
    std::snprintf(ids, sizeof ids, "&REV_%02llX", *revision & 0xFF);
    out += ids;
  }
  return out + "\\" + address;
}

bool is_pci_function_name(const std::string& part) {
  // Only the length and the separator positions are checked, not the digits. "0000:00:02.0"
  // passes, while the root bus component "pci0000:00" has 10 characters and fails.
  return part.size() == 12 && part[4] == ':' && part[7] == ':' && part[10] == '.';
}

// Example: .../pci0000:00/0000:00:1c.0/0000:02:00.0/nvme/nvme0 passes through two functions and
// gives 2.
int pci_depth(const std::string& device_path) {
  int depth = 0;
  for (const std::string_view part : split(device_path, '/'))
    depth += is_pci_function_name(std::string(part)) ? 1 : 0;
  return depth;
}

std::optional<std::string> LinuxSources::pci_parent(const std::string& device_path) {
  // The last component that names a PCI function ("dddd:bb:dd.f") is the nearest PCI device.
  std::optional<std::string> found;
  // Returns the component alone, not a path to it as usb_device does.
  for (const std::string_view part : split(device_path, '/'))
    if (is_pci_function_name(std::string(part))) found = std::string(part);
  return found;
}

}  // namespace rigview
