#pragma once
// Slot series that more than one builder lights, or that the model's checks need.
#include <array>
#include <string_view>

namespace rigview {

inline constexpr std::array<std::string_view, 4> kEthernetSockets = {"slot_vm_eth1", "slot_vm_eth2",
                                                                     "slot_vm_eth3", "slot_vm_eth4"};

// The USB device positions: the plug's slot, and the mouse's or the keyboard's (never both) there.
struct UsbPosition {
  std::string_view plug, mouse, keyboard;
};
inline constexpr std::array<UsbPosition, 8> kUsbPositions = {{
    {"slot_vm750", "slot_vm780", "slot_vm790"},
    {"slot_vm751", "slot_vm781", "slot_vm791"},
    {"slot_vm752", "slot_vm782", "slot_vm792"},
    {"slot_vm753", "slot_vm783", "slot_vm793"},
    {"slot_vm754", "slot_vm784", "slot_vm794"},
    {"slot_vm755", "slot_vm785", "slot_vm795"},
    {"slot_vm756", "slot_vm786", "slot_vm796"},
    {"slot_vm757", "slot_vm787", "slot_vm797"},
}};

}  // namespace rigview
