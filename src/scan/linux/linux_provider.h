#pragma once
// The Linux provider of the "root\cimv2" namespace: every class the scan reads, from sysfs, procfs,
// the udev database and the SMBIOS table, below a system root.
#include <filesystem>
#include <map>
#include <memory>

#include "scan/wmi/provider.h"

namespace rigview {

class LinuxSources;

class LinuxProvider : public wmi::Provider {
 public:
  explicit LinuxProvider(std::filesystem::path root = "/");
  ~LinuxProvider() override;

  bool has_namespace(std::string_view name) const override;
  // Each class is read once per provider: a scan sees one snapshot of the machine.
  std::vector<wmi::Instance> instances(std::string_view name_space, std::string_view class_name) override;

  // The classes this provider defines.
  static std::vector<std::string_view> class_names();

 private:
  std::unique_ptr<LinuxSources> sources_;
  std::map<std::string, std::vector<wmi::Instance>> cache_;
};

}  // namespace rigview
