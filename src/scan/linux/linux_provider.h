#pragma once
// The Linux provider of the "root\cimv2" namespace: every class the scan reads, from sysfs, procfs,
// the udev database and the SMBIOS table, below a system root.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "scan/wmi/provider.h"

namespace rigview {

class LinuxSources;

class LinuxProvider : public wmi::Provider {
 public:
  explicit LinuxProvider(std::filesystem::path root = "/");
  // With the SMBIOS structure table read elsewhere (the helper run with administrator rights), in place
  // of the root's own, which only root can read.
  LinuxProvider(std::filesystem::path root, std::vector<std::uint8_t> smbios_table);
  ~LinuxProvider() override;

  bool has_namespace(std::string_view name) const override;
  // Each class is read once per provider: a scan sees one snapshot of the machine.
  std::vector<wmi::Instance> instances(std::string_view name_space, std::string_view class_name) override;

 private:
  std::unique_ptr<LinuxSources> sources_;
  std::map<std::string, std::vector<wmi::Instance>> cache_;
};

}  // namespace rigview
