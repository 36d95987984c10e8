#pragma once
// What the Linux class readers share: the system root, device names, the SMBIOS table and the PCI bus,
// each read once per scan.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scan/linux/device_names.h"
#include "scan/linux/smbios.h"
#include "scan/linux/sysfs_text.h"
#include "scan/linux/sysroot.h"
#include "scan/wmi/provider.h"

namespace rigview {

struct PciDevice {
  std::string address;      // "0000:00:02.0"
  unsigned class_code = 0;  // 0xCCSSPP
  unsigned vendor = 0, device = 0;
  bool has_driver = false;
  std::string vendor_name;  // from the udev database or the PCI id database; may be empty
  std::string device_name;

  unsigned class_id() const { return class_code >> 8; }  // 0xCCSS
  unsigned prog_if() const { return class_code & 0xFF; }
  // "<vendor> <device>", or the ids when the databases do not know them.
  std::string name() const;
};

class LinuxSources {
 public:
  explicit LinuxSources(std::filesystem::path root_path) : root(std::move(root_path)), names(root) {}

  SysRoot root;
  DeviceNames names;

  // Decodes this table instead of reading the root's.
  void use_smbios_table(std::span<const std::uint8_t> table) { smbios_ = parse_smbios(table); }
  // The raw SMBIOS structures when the table is readable (root), else none.
  const std::vector<SmbiosStructure>& smbios();
  // Whether the table is readable and holds a structure of this type; a class whose type the table
  // lacks is read from the sources a normal user's scan reads.
  bool has_smbios(std::uint8_t type);
  std::vector<const SmbiosStructure*> smbios_of_type(std::uint8_t type);

  const std::vector<PciDevice>& pci();
  const PciDevice* pci_at(const std::string& address);

  // /sys/class/power_supply (by name: "BAT0") and /sys/class/hwmon, in name order.
  std::vector<std::pair<std::string, PowerSupply>> power_supplies();
  std::vector<HwmonChip> hwmon_chips();

  // The nearest PCI or USB device above a sysfs device path
  // ("/sys/devices/.../0000:00:03.0/virtio2/net/eth0").
  std::optional<std::string> pci_parent(const std::string& device_path);
  // The nearest USB device (not an interface, not a root hub) at or above a sysfs device path, as a
  // path: "/sys/devices/.../usb2/2-1" for ".../usb2/2-1/2-1:1.0/net/enx0".
  static std::optional<std::string> usb_device(const std::string& device_path);
  // A USB device's name: the hardware database's vendor and product (live system), else the device's own
  // strings, else its ids. First the vendor, then the product.
  std::pair<std::string, std::string> usb_names(const std::string& usb_device_path);

  // The name of the driver bound to a sysfs device ("e1000e", "nvidia"); none when unbound.
  std::optional<std::string> driver(const std::string& device_path);
  // A PCI function's ids in the Plug and Play form, with the bus address as the instance:
  // "PCI\VEN_8086&DEV_15F3&SUBSYS_00008086&REV_03\0000:05:00.0"; none when the ids cannot be read.
  std::optional<std::string> pci_pnp_id(const std::string& address);

 private:
  std::optional<std::vector<SmbiosStructure>> smbios_;
  std::optional<std::vector<PciDevice>> pci_;
};

// The path up to its last component that `is_device` accepts, among those after a component that `opens`
// accepts ("usb2" for a USB device, "domain0" for a Thunderbolt router); none when there is none.
std::optional<std::string> last_device_below(const std::string& device_path, bool (*opens)(std::string_view),
                                             bool (*is_device)(std::string_view));

// How many PCI functions a sysfs path passes through: 1 for a device on a root bus.
int pci_depth(const std::string& device_path);
bool is_pci_function_name(const std::string& name);

using ClassReader = std::vector<wmi::Instance> (*)(LinuxSources&);

// The class readers, one per class; each file of this folder defines those of one source.
std::vector<wmi::Instance> read_baseboard(LinuxSources&);
std::vector<wmi::Instance> read_bios(LinuxSources&);
std::vector<wmi::Instance> read_system_product(LinuxSources&);
std::vector<wmi::Instance> read_system_slots(LinuxSources&);
std::vector<wmi::Instance> read_port_connectors(LinuxSources&);
std::vector<wmi::Instance> read_enclosure(LinuxSources&);
std::vector<wmi::Instance> read_physical_memory(LinuxSources&);
std::vector<wmi::Instance> read_fans(LinuxSources&);
std::vector<wmi::Instance> read_heat_pipes(LinuxSources&);
std::vector<wmi::Instance> read_refrigeration(LinuxSources&);
std::vector<wmi::Instance> read_temperature_probes(LinuxSources&);
std::vector<wmi::Instance> read_motherboard(LinuxSources&);
std::vector<wmi::Instance> read_batteries(LinuxSources&);
std::vector<wmi::Instance> read_portable_batteries(LinuxSources&);
std::vector<wmi::Instance> read_scsi_controllers(LinuxSources&);
std::vector<wmi::Instance> read_video_controllers(LinuxSources&);
std::vector<wmi::Instance> read_pcmcia_controllers(LinuxSources&);
std::vector<wmi::Instance> read_1394_controllers(LinuxSources&);
std::vector<wmi::Instance> read_infrared_devices(LinuxSources&);
std::vector<wmi::Instance> read_disk_drives(LinuxSources&);
std::vector<wmi::Instance> read_cdrom_drives(LinuxSources&);
std::vector<wmi::Instance> read_floppy_drives(LinuxSources&);
std::vector<wmi::Instance> read_tape_drives(LinuxSources&);
std::vector<wmi::Instance> read_pointing_devices(LinuxSources&);
std::vector<wmi::Instance> read_keyboards(LinuxSources&);
std::vector<wmi::Instance> read_serial_ports(LinuxSources&);
std::vector<wmi::Instance> read_parallel_ports(LinuxSources&);
std::vector<wmi::Instance> read_usb_hubs(LinuxSources&);
std::vector<wmi::Instance> read_sound_devices(LinuxSources&);
std::vector<wmi::Instance> read_operating_system(LinuxSources&);
std::vector<wmi::Instance> read_computer_system(LinuxSources&);
std::vector<wmi::Instance> read_processors(LinuxSources&);
std::vector<wmi::Instance> read_network_adapters(LinuxSources&);
std::vector<wmi::Instance> read_network_configurations(LinuxSources&);

}  // namespace rigview
