/*
 * Answers queries for the default namespace by matching a class name to its reader and running
 * that reader over the shared LinuxSources. Every string in the result is then cleaned, and the
 * result is cached under the lower-cased class name. A query for any other namespace gets an empty
 * list and leaves the cache untouched. The first call for a class runs its reader. Later calls in
 * any letter case return the stored copy, and an unknown class stores an empty list.
 */
#include "scan/linux/linux_provider.h"

#include <array>

#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

struct ClassEntry {
  std::string_view name;
  ClassReader read;
};

// Class names are matched against this list without regard to case; a class not listed yields no
// instances.
const std::array<ClassEntry, 34> kClasses = {{
    {"Win32_BaseBoard", read_baseboard},
    {"Win32_Battery", read_batteries},
    {"Win32_Bios", read_bios},
    {"Win32_DiskDrive", read_disk_drives},
    {"Win32_Fan", read_fans},
    {"Win32_HeatPipe", read_heat_pipes},
    {"Win32_InfraredDevice", read_infrared_devices},
    {"Win32_MotherboardDevice", read_motherboard},
    {"Win32_ParallelPort", read_parallel_ports},
    {"Win32_SystemSlot", read_system_slots},
    {"Win32_PCMCIAController", read_pcmcia_controllers},
    {"Win32_PointingDevice", read_pointing_devices},
    {"Win32_Refrigeration", read_refrigeration},
    {"Win32_SCSIController", read_scsi_controllers},
    {"Win32_SerialPort", read_serial_ports},
    {"Win32_SoundDevice", read_sound_devices},
    {"Win32_PhysicalMemory", read_physical_memory},
    {"Win32_TapeDrive", read_tape_drives},
    {"Win32_TemperatureProbe", read_temperature_probes},
    {"Win32_VideoController", read_video_controllers},
    {"Win32_CDROMDrive", read_cdrom_drives},
    {"Win32_ComputerSystem", read_computer_system},
    {"Win32_ComputerSystemProduct", read_system_product},
    {"Win32_Processor", read_processors},
    {"Win32_FloppyDrive", read_floppy_drives},
    {"Win32_OperatingSystem", read_operating_system},
    {"Win32_Keyboard", read_keyboards},
    {"Win32_USBHub", read_usb_hubs},
    {"Win32_NetworkAdapter", read_network_adapters},
    {"Win32_1394Controller", read_1394_controllers},
    {"Win32_PortConnector", read_port_connectors},
    {"Win32_SystemEnclosure", read_enclosure},
    {"Win32_PortableBattery", read_portable_batteries},
    {"Win32_NetworkAdapterConfiguration", read_network_configurations},
}};

// Firmware and device strings are often padded, hold control bytes or are not UTF-8: repair them
// once, where they enter the query layer.
void sanitise(wmi::Value& v) {
  if (v.kind == wmi::Value::Kind::String) {
    // Repair runs first so that the control-byte pass works on valid text. Replaced bytes become
    // spaces, and any left at the ends are then trimmed away.
    std::string s = repair_utf8(v.string);
    for (char& c : s)
      if (is_control_byte(c)) c = ' ';
    v.string = std::string(trim_spaces(s));
  }
  // Recurses into items so strings inside array values are cleaned as well; a value that is
  // neither a string nor holds items is left as it is.
  for (auto& item : v.items) sanitise(item);
}

}  // namespace

LinuxProvider::LinuxProvider(std::filesystem::path root)
    : sources_(std::make_unique<LinuxSources>(std::move(root))) {}
LinuxProvider::LinuxProvider(std::filesystem::path root, std::vector<std::uint8_t> smbios_table)
    : LinuxProvider(std::move(root)) {
  sources_->use_smbios_table(smbios_table);
}
LinuxProvider::~LinuxProvider() = default;

bool LinuxProvider::has_namespace(std::string_view name) const {
  return wmi::normalise_namespace(name) == wmi::kDefaultNamespace;
}

std::vector<wmi::Instance> LinuxProvider::instances(std::string_view name_space,
                                                    std::string_view class_name) {
  if (!has_namespace(name_space)) return {};
  const std::string key = to_lower(class_name);
  // A cache hit returns a copy of the stored vector, so callers cannot change the snapshot.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::vector<wmi::Instance> found;
  for (const ClassEntry& c : kClasses)
    if (to_lower(c.name) == key) {
      found = c.read(*sources_);
      for (auto& instance : found) {
        wmi::Instance clean;
        // Each property is taken by value, so it can be cleaned and moved into a fresh instance
        // that then replaces the reader's instance.
        for (auto [name, value] : instance.properties()) {
          sanitise(value);
          clean.set(name, std::move(value));
        }
        instance = std::move(clean);
      }
    }
  // Empty results are stored too, so even an unknown class is looked up only once.
  cache_[key] = found;
  return found;
}

}  // namespace rigview
