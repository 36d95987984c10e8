#pragma once
// PCI class codes the scan looks for: class and subclass as 0xCCSS, programming interfaces as 0xPP.

namespace rigview::pci_class {

inline constexpr unsigned kScsi = 0x0100;
inline constexpr unsigned kRaid = 0x0104;
inline constexpr unsigned kSas = 0x0107;
inline constexpr unsigned kNonVolatileMemory = 0x0108;
inline constexpr int kNvmExpress = 0x02;
inline constexpr unsigned kOtherMassStorage =
    0x0180;  // virtio-blk and other storage controllers  // programming interface of kNonVolatileMemory
inline constexpr unsigned kDisplayClass = 0x03;  // the class byte alone: VGA, 3D and other display
inline constexpr unsigned kPcmciaBridge = 0x0605;
inline constexpr unsigned kCardBusBridge = 0x0607;
inline constexpr unsigned kFireWire = 0x0c00;
inline constexpr unsigned kUsb = 0x0c03;
inline constexpr int kXhci = 0x30;  // programming interface of kUsb
inline constexpr unsigned kIrda = 0x0d00;
inline constexpr int kAnyInterface = -1;

}  // namespace rigview::pci_class
