#pragma once
// The board of a machine described by a device tree (Arm boards without SMBIOS): its maker from the
// first "compatible" entry's vendor prefix, its name from "model".
#include <optional>
#include <string>

namespace rigview {

class LinuxSources;

struct DeviceTreeBoard {
  std::string maker;  // "Raspberry Pi Ltd"; the vendor prefix itself when the table lacks it
  std::string model;  // "Raspberry Pi 5 Model B Rev 1.0"
};

// None on a machine without a device tree.
std::optional<DeviceTreeBoard> device_tree_board(LinuxSources& src);

}  // namespace rigview
