#pragma once
// Identity strings of the firmware's records (maker, product, version, serial): the SMBIOS field when the
// table holds the record, else the kernel's copy in /sys/class/dmi/id (its serial numbers are readable
// by root only).
#include <cstddef>
#include <span>
#include <string_view>

#include "scan/linux/sources.h"
#include "scan/wmi/provider.h"

namespace rigview {

inline constexpr std::string_view kDmiId = "/sys/class/dmi/id/";

struct IdentityField {
  std::string_view property;
  std::size_t offset;     // in the SMBIOS record
  std::string_view file;  // in /sys/class/dmi/id
};

// Adds each field as text, from `record` when there is one, else from its file.
void add_identity(wmi::Instance& instance, LinuxSources& src, const SmbiosStructure* record,
                  std::span<const IdentityField> fields);

}  // namespace rigview
