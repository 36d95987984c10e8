#pragma once
// Slot series that more than one builder lights.
#include <array>
#include <string_view>

namespace rigview {

inline constexpr std::array<std::string_view, 4> kEthernetSockets = {"slot_vm_eth1", "slot_vm_eth2",
                                                                     "slot_vm_eth3", "slot_vm_eth4"};

}  // namespace rigview
