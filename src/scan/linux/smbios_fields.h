#pragma once
// SMBIOS structure types and the offsets of the fields the scan reads (DMTF DSP0134).
#include <cstddef>
#include <cstdint>

namespace rigview::smbios {

// Structure types.
inline constexpr std::uint8_t kBios = 0;
inline constexpr std::uint8_t kBaseboard = 2;
inline constexpr std::uint8_t kSystem = 1;
inline constexpr std::uint8_t kEnclosure = 3;
inline constexpr std::uint8_t kProcessor = 4;
inline constexpr std::uint8_t kPortConnector = 8;
inline constexpr std::uint8_t kSystemSlot = 9;
inline constexpr std::uint8_t kMemoryDevice = 17;
inline constexpr std::uint8_t kPortableBattery = 22;
inline constexpr std::uint8_t kCoolingDevice = 27;
inline constexpr std::uint8_t kTemperatureProbe = 28;

// Field offsets from the start of a structure, by type. Strings are 1-based indexes into the set.
namespace bios {
inline constexpr std::size_t kVendor = 0x04;       // string
inline constexpr std::size_t kVersion = 0x05;      // string
inline constexpr std::size_t kReleaseDate = 0x08;  // string, "mm/dd/yyyy"
}  // namespace bios
namespace system_info {
inline constexpr std::size_t kManufacturer = 0x04;  // string
inline constexpr std::size_t kProductName = 0x05;   // string
inline constexpr std::size_t kSerialNumber = 0x07;  // string
inline constexpr std::size_t kUuid = 0x08;          // 16 bytes (2.1+)
}  // namespace system_info
namespace baseboard {
inline constexpr std::size_t kManufacturer = 0x04;  // string
inline constexpr std::size_t kProduct = 0x05;       // string
inline constexpr std::size_t kVersion = 0x06;       // string
inline constexpr std::size_t kSerialNumber = 0x07;  // string
}  // namespace baseboard
namespace processor {
inline constexpr std::size_t kSocketDesignation = 0x04;  // string
inline constexpr std::size_t kMaxSpeed = 0x14;           // word, MHz; 0 unknown
inline constexpr std::size_t kStatus = 0x18;             // bit 6: socket populated
inline constexpr std::uint8_t kPopulatedBit = 0x40;
}  // namespace processor
namespace enclosure {
inline constexpr std::size_t kType = 0x05;  // bits 6:0 chassis type, bit 7 lock present
inline constexpr std::uint8_t kTypeMask = 0x7F;
inline constexpr std::uint8_t kLockBit = 0x80;
}  // namespace enclosure
namespace port_connector {
inline constexpr std::size_t kInternalDesignator = 0x04;  // string
inline constexpr std::size_t kExternalDesignator = 0x06;  // string
inline constexpr std::size_t kPortType = 0x08;
}  // namespace port_connector
namespace system_slot {
inline constexpr std::size_t kDesignation = 0x04;  // string
inline constexpr std::size_t kCurrentUsage = 0x07;
}  // namespace system_slot
namespace memory_device {
inline constexpr std::size_t kSize = 0x0C;  // word; 0 for an empty slot, 0xFFFF unknown
inline constexpr std::size_t kFormFactor = 0x0E;
inline constexpr std::size_t kDeviceLocator = 0x10;  // string
inline constexpr std::size_t kBankLocator = 0x11;    // string
inline constexpr std::size_t kMemoryType = 0x12;
inline constexpr std::size_t kSpeed = 0x15;            // word, MT/s (2.3+); 0 unknown
inline constexpr std::size_t kManufacturer = 0x17;     // string (2.3+)
inline constexpr std::size_t kSerialNumber = 0x18;     // string (2.3+)
inline constexpr std::size_t kPartNumber = 0x1A;       // string (2.3+)
inline constexpr std::size_t kExtendedSize = 0x1C;     // dword, MiB in bits 30:0 (2.7+)
inline constexpr std::size_t kConfiguredSpeed = 0x20;  // word, MT/s (2.7+); 0 unknown
inline constexpr std::uint16_t kSizeEmpty = 0;
inline constexpr std::uint16_t kSizeUnknown = 0xFFFF;
inline constexpr std::uint16_t kSizeInKibBit = 0x8000;   // else MiB
inline constexpr std::uint16_t kSizeExtended = 0x7FFF;   // the size is in the extended field
inline constexpr std::uint16_t kSpeedExtended = 0xFFFF;  // 3.3+: an extended field we do not read
inline constexpr std::uint8_t kFormFactorUnknown = 0x02;
}  // namespace memory_device
namespace cooling_device {
inline constexpr std::size_t kTypeAndStatus = 0x06;  // bits 4:0 type, bits 7:5 status
inline constexpr std::size_t kDescription = 0x0E;    // string (2.7+)
inline constexpr std::uint8_t kTypeMask = 0x1F;
// Device types.
inline constexpr int kFan = 0x03;
inline constexpr int kPowerSupplyFan = 0x07;  // 03..07 are fans
inline constexpr int kHeatPipe = 0x08;
inline constexpr int kRefrigeration = 0x09;
}  // namespace cooling_device
namespace temperature_probe {
inline constexpr std::size_t kDescription = 0x04;        // string
inline constexpr std::size_t kLocationAndStatus = 0x05;  // bits 4:0 location, bits 7:5 status
inline constexpr std::uint8_t kLocationMask = 0x1F;
inline constexpr std::uint8_t kLocationUnknown = 0x02;
// Words in tenths of a degree Celsius; 0x8000 when unknown.
inline constexpr std::size_t kMaximum = 0x06;
inline constexpr std::size_t kMinimum = 0x08;
inline constexpr std::size_t kNominal = 0x14;
inline constexpr std::uint16_t kUnknownValue = 0x8000;
}  // namespace temperature_probe

}  // namespace rigview::smbios
