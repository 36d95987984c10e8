// Classes decoded from SMBIOS: the raw table when it is readable (root) and holds structures of the
// class's type, otherwise what a normal user can read: the kernel's /sys/class/dmi/id strings and the
// power supplies.
#include <array>
#include <span>

#include "scan/linux/device_tree.h"
#include "scan/linux/dmi_identity.h"
#include "scan/linux/machine_identity.h"
#include "scan/linux/properties.h"
#include "scan/linux/smbios_fields.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

Value string_or_null(const std::optional<std::string>& s) {
  return s ? Value::of(*s) : Value::null();
}

// A string field of a structure: index 0 means the firmware has no string there, which reads as an
// empty text; a field past the structure's end or a dangling index cannot be read (Null).
Value string_field(const SmbiosStructure& s, std::size_t offset) {
  if (s.byte(offset) == 0) return Value::of("");
  return string_or_null(s.string(offset));
}

// Identity strings beside the one the scan reads.
constexpr std::array<IdentityField, 3> kBaseboardFields = {{
    {"Product", smbios::baseboard::kProduct, "board_name"},
    {"Version", smbios::baseboard::kVersion, "board_version"},
    {"SerialNumber", smbios::baseboard::kSerialNumber, "board_serial"},
}};

// The system's serial number: Windows gives it as the BIOS's.
std::optional<std::string> system_serial(LinuxSources& src) {
  if (src.has_smbios(smbios::kSystem))
    return src.smbios_of_type(smbios::kSystem).front()->string(smbios::system_info::kSerialNumber);
  return src.root.text(std::string(kDmiId) + "product_serial");
}

// The system UUID in the form dmidecode and the kernel print it: the first three fields are stored
// little-endian (SMBIOS 2.6 and later, which is every firmware still in use). All zero bytes mean "not
// present", all 0xFF "not set": no UUID.
std::optional<std::string> system_uuid(const SmbiosStructure& s) {
  using smbios::system_info::kUuid;
  if (s.formatted.size() < kUuid + 16) return std::nullopt;
  const std::uint8_t* u = s.formatted.data() + kUuid;
  bool zero = true, ones = true;
  for (int i = 0; i < 16; ++i) {
    zero = zero && u[i] == 0x00;
    ones = ones && u[i] == 0xFF;
  }
  if (zero || ones) return std::nullopt;
  constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[u[kOrder[i]] >> 4];
    text += kHex[u[kOrder[i]] & 0x0F];
  }
  return text;
}

}  // namespace

std::vector<Instance> read_baseboard(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kBaseboard)) {
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kBaseboard)) {
      Instance board{{"Manufacturer", string_field(*s, smbios::baseboard::kManufacturer)}};
      add_identity(board, src, s, kBaseboardFields);
      out.push_back(std::move(board));
    }
    return out;
  }
  if (auto vendor = src.root.text(std::string(kDmiId) + "board_vendor")) {
    Instance board{{"Manufacturer", Value::of(*vendor)}};
    add_identity(board, src, nullptr, kBaseboardFields);
    out.push_back(std::move(board));
  } else if (const auto tree = device_tree_board(src)) {
    Instance board{{"Manufacturer", Value::of(tree->maker)}};
    add_text(board, "Product", tree->model);
    out.push_back(std::move(board));
  }
  return out;
}

std::vector<Instance> read_bios(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kBios)) {
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kBios)) {
      Instance bios{{"Name", string_field(*s, smbios::bios::kVersion)},
                    {"Manufacturer", string_field(*s, smbios::bios::kVendor)}};
      add_text(bios, "SMBIOSBIOSVersion", s->string(smbios::bios::kVersion));
      add_text(bios, "ReleaseDate", cim_date(s->string(smbios::bios::kReleaseDate).value_or("")));
      add_text(bios, "SerialNumber", system_serial(src));
      out.push_back(std::move(bios));
    }
    return out;
  }
  const auto vendor = src.root.text(std::string(kDmiId) + "bios_vendor");
  const auto version = src.root.text(std::string(kDmiId) + "bios_version");
  if (vendor || version) {
    Instance bios{{"Name", string_or_null(version)}, {"Manufacturer", string_or_null(vendor)}};
    add_text(bios, "SMBIOSBIOSVersion", version);
    add_text(bios, "ReleaseDate", cim_date(src.root.text(std::string(kDmiId) + "bios_date").value_or("")));
    add_text(bios, "SerialNumber", system_serial(src));
    out.push_back(std::move(bios));
  }
  return out;
}

// The identity of the machine as a whole: its SMBIOS UUID and serial number (readable by root only),
// and the machine id hashed for Rigview (readable by everyone, never stored as it is).
std::vector<Instance> read_system_product(LinuxSources& src) {
  Instance product;
  std::optional<std::string> uuid;
  if (src.has_smbios(smbios::kSystem))
    uuid = system_uuid(*src.smbios_of_type(smbios::kSystem).front());
  else if (auto text = src.root.text(std::string(kDmiId) + "product_uuid"))
    uuid = to_lower(*text);
  add_text(product, "UUID", uuid);
  add_text(product, "IdentifyingNumber", system_serial(src));
  add_text(product, "MachineIdentity", machine_identity(src.root));
  return {product};
}

std::vector<Instance> read_system_slots(LinuxSources& src) {
  std::vector<Instance> out;
  using namespace smbios::system_slot;
  for (const SmbiosStructure* s : src.smbios_of_type(smbios::kSystemSlot)) {
    const auto usage = s->byte(kCurrentUsage);
    out.push_back({{"SlotDesignation", string_field(*s, kDesignation)},
                   {"CurrentUsage", usage ? Value::of(static_cast<int>(*usage)) : Value::null()}});
  }
  return out;
}

std::vector<Instance> read_port_connectors(LinuxSources& src) {
  std::vector<Instance> out;
  using namespace smbios::port_connector;
  for (const SmbiosStructure* s : src.smbios_of_type(smbios::kPortConnector)) {
    const auto port = s->byte(kPortType);
    out.push_back({{"ExternalReferenceDesignator", string_field(*s, kExternalDesignator)},
                   {"InternalReferenceDesignator", string_field(*s, kInternalDesignator)},
                   {"PortType", port ? Value::of(static_cast<int>(*port)) : Value::null()}});
  }
  return out;
}

std::vector<Instance> read_enclosure(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kEnclosure)) {
    using namespace smbios::enclosure;
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kEnclosure)) {
      const auto b = s->byte(kType);
      if (!b) continue;
      out.push_back({{"ChassisTypes", Value::array({Value::of(*b & kTypeMask)})},
                     {"LockPresent", Value::of((*b & kLockBit) != 0)}});
    }
    return out;
  }
  // The kernel masks the lock bit off; without the raw table no lock can be seen.
  if (auto type = src.root.number(std::string(kDmiId) + "chassis_type"))
    out.push_back({{"ChassisTypes", Value::array({Value::of(static_cast<std::int64_t>(*type))})},
                   {"LockPresent", Value::of(false)}});
  return out;
}

std::vector<Instance> read_motherboard(LinuxSources&) {
  return {{{"Description", Value::of("Motherboard")}}};
}

std::vector<Instance> read_portable_batteries(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kPortableBattery)) {
    for (std::size_t i = 0; i < src.smbios_of_type(smbios::kPortableBattery).size(); ++i)
      out.push_back({{"Description", Value::of("Portable Battery")}});
    return out;
  }
  for (const auto& [name, supply] : src.power_supplies())
    if (supply.is_system_battery()) {
      Instance battery{{"Description", Value::of("Portable Battery")}};
      battery.set("DeviceID", Value::of(name));
      add_text(battery, "Manufacturer", src.root.text("/sys/class/power_supply/" + name + "/manufacturer"));
      add_battery_attributes(battery, src.root, name);
      out.push_back(std::move(battery));
    }
  return out;
}

}  // namespace rigview
