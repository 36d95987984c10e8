#pragma once
// Human names of devices: the udev database (properties of one device, by udev's device id), the
// hardware database (names by modalias) and the PCI id database.
#include <map>
#include <memory>
#include <string>

#include "scan/linux/sysroot.h"

namespace rigview {

using UdevProperties = std::map<std::string, std::string>;

class DeviceNames {
 public:
  // On the live system the udev database and hwdb are read through libudev; for a recorded tree the
  // database files under its /run/udev/data are parsed, and hwdb is not consulted.
  explicit DeviceNames(const SysRoot& root);
  ~DeviceNames();
  DeviceNames(const DeviceNames&) = delete;
  DeviceNames& operator=(const DeviceNames&) = delete;

  // udev properties of a device by its id: "+pci:0000:00:02.0", "b8:0", "n2", "+dmi:id", "+usb:1-1".
  UdevProperties udev(const std::string& device_id) const;
  // hwdb properties for a modalias prefix such as "usb:v1D6Bp0003".
  UdevProperties hwdb(const std::string& modalias) const;
  // PCI vendor and device names from the PCI id database; empty when unknown.
  std::string pci_vendor(unsigned vendor) const;
  std::string pci_device(unsigned vendor, unsigned device) const;
  // How many names were looked up in the PCI id database (the costly last resort).
  std::size_t id_database_lookups() const { return id_database_lookups_; }

 private:
  struct Impl;
  const SysRoot& root_;
  std::unique_ptr<Impl> impl_;
  mutable std::size_t id_database_lookups_ = 0;
};

// "Advanced Micro Devices, Inc. [AMD/ATI]" -> "AMD", "Intel Corporation" -> "Intel": the maker's short name.
std::string short_vendor(const std::string& vendor);
// "AD104 [GeForce RTX 4070]" -> "GeForce RTX 4070": the marketing name when pci.ids gives one.
std::string marketing_name(const std::string& device);

}  // namespace rigview
