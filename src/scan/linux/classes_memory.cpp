// Memory modules: SMBIOS memory devices (type 17) when the table is readable (root), else what
// systemd's dmi_memory_id decoded from the same records at boot into the udev database.
#include <array>

#include "scan/linux/properties.h"
#include "scan/linux/smbios_fields.h"
#include "scan/linux/sources.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

// Memory form factors by SMBIOS code (type 17, offset 0Eh): the name the udev helper gives it, and the
// CIM FormFactor code (0 for those CIM lacks). Memory soldered on the board (chips, a row of chips, dies
// in the processor's package: LPDDR) has no module code of its own; it goes by SIP, the chip package the
// model can show, so a machine with soldered memory shows memory.
struct FormFactor {
  std::string_view udev_text;
  int cim;
};
constexpr std::array<FormFactor, 17> kFormFactors = {{
    {"", 0},                  // 00 (invalid)
    {"Other", 1},             // 01
    {"Unknown", 0},           // 02
    {"SIMM", 7},              // 03
    {"SIP", 2},               // 04
    {"Chip", 2},              // 05
    {"DIP", 3},               // 06
    {"ZIP", 4},               // 07
    {"Proprietary Card", 6},  // 08
    {"DIMM", 8},              // 09
    {"TSOP", 9},              // 0A
    {"Row Of Chips", 2},      // 0B
    {"RIMM", 11},             // 0C
    {"SODIMM", 12},           // 0D
    {"SRIMM", 13},            // 0E
    {"FB-DIMM", 24},          // 0F
    {"Die", 2},               // 10
}};

// String fields of a memory device and the properties they fill.
struct StringField {
  std::string_view property;
  std::size_t offset;
};
constexpr std::array<StringField, 5> kStringFields = {{
    {"DeviceLocator", smbios::memory_device::kDeviceLocator},
    {"BankLabel", smbios::memory_device::kBankLocator},
    {"Manufacturer", smbios::memory_device::kManufacturer},
    {"SerialNumber", smbios::memory_device::kSerialNumber},
    {"PartNumber", smbios::memory_device::kPartNumber},
}};

// The same facts as the udev helper names them (MEMORY_DEVICE_<n>_<key>).
struct UdevField {
  std::string_view property;
  std::string_view key;
  bool number;
};
constexpr std::array<UdevField, 8> kUdevFields = {{
    {"Capacity", "SIZE", true},
    {"Speed", "SPEED_MTS", true},
    {"ConfiguredClockSpeed", "CONFIGURED_SPEED_MTS", true},
    {"DeviceLocator", "LOCATOR", false},
    {"BankLabel", "BANK_LOCATOR", false},
    {"Manufacturer", "MANUFACTURER", false},
    {"SerialNumber", "SERIAL_NUMBER", false},
    {"PartNumber", "PART_NUMBER", false},
}};

// The size word: MiB, or KiB with bit 15 set, or 0x7FFF when the extended field holds MiB.
std::optional<long long> capacity_bytes(const SmbiosStructure& s) {
  using namespace smbios::memory_device;
  const auto size = s.word(kSize);
  if (!size || *size == kSizeEmpty || *size == kSizeUnknown) return std::nullopt;
  if (*size == kSizeExtended) {
    const auto mib = s.dword(kExtendedSize);
    if (!mib) return std::nullopt;
    return static_cast<long long>(*mib & 0x7FFFFFFFu) << 20;
  }
  if (*size & kSizeInKibBit) return static_cast<long long>(*size & ~kSizeInKibBit) << 10;
  return static_cast<long long>(*size) << 20;
}

std::optional<long long> speed(const SmbiosStructure& s, std::size_t offset) {
  const auto v = s.word(offset);
  if (!v || *v == smbios::memory_device::kSpeedExtended) return std::nullopt;
  return *v;
}

Instance from_smbios(const SmbiosStructure& s, int form_factor) {
  using namespace smbios::memory_device;
  Instance module{{"FormFactor", Value::of(form_factor)}};
  add_positive(module, "Capacity", capacity_bytes(s));
  add_positive(module, "Speed", speed(s, kSpeed));
  add_positive(module, "ConfiguredClockSpeed", speed(s, kConfiguredSpeed));
  for (const StringField& f : kStringFields) add_text(module, f.property, s.string(f.offset));
  if (const auto type = s.byte(kMemoryType))
    module.set("SMBIOSMemoryType", Value::of(static_cast<int>(*type)));
  return module;
}

Instance from_udev(const UdevProperties& props, const std::string& prefix, int form_factor) {
  Instance module{{"FormFactor", Value::of(form_factor)}};
  for (const UdevField& f : kUdevFields) {
    const auto it = props.find(prefix + std::string(f.key));
    if (it == props.end()) continue;
    if (!f.number)
      add_text(module, f.property, it->second);
    else
      add_positive(module, f.property, parse_whole(it->second));
  }
  return module;
}

}  // namespace

std::vector<Instance> read_physical_memory(LinuxSources& src) {
  std::vector<Instance> out;
  if (src.has_smbios(smbios::kMemoryDevice)) {
    using namespace smbios::memory_device;
    for (const SmbiosStructure* s : src.smbios_of_type(smbios::kMemoryDevice)) {
      const std::uint16_t size = s->word(kSize).value_or(kSizeEmpty);
      if (size == kSizeEmpty || size == kSizeUnknown) continue;
      const std::uint8_t ff = s->byte(kFormFactor).value_or(kFormFactorUnknown);
      const int cim = ff < kFormFactors.size() ? kFormFactors[ff].cim : 0;
      out.push_back(from_smbios(*s, cim));
    }
    return out;
  }
  // systemd's dmi_memory_id decodes type 17 at boot and stores it on the dmi device.
  const UdevProperties props = src.names.udev("+dmi:id");
  for (int n = 0; n < 256; ++n) {
    const std::string prefix = "MEMORY_DEVICE_" + std::to_string(n) + "_";
    const auto ff = props.find(prefix + "FORM_FACTOR");
    const auto present = props.find(prefix + "PRESENT");
    const auto size = props.find(prefix + "SIZE");
    if (ff == props.end() && present == props.end() && size == props.end()) {
      if (n > 0) break;
      continue;
    }
    if (present != props.end() && present->second == "0") continue;
    if (size == props.end() && present == props.end()) continue;
    int cim = 0;
    if (ff != props.end())
      for (const auto& f : kFormFactors)
        if (!f.udev_text.empty() && f.udev_text == ff->second) cim = f.cim;
    out.push_back(from_udev(props, prefix, cim));
  }
  return out;
}

}  // namespace rigview
