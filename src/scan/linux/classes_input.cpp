// Mice and keyboards, from the kernel's list of input devices.
#include <set>

#include "scan/linux/proc_text.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

// Bus numbers of <linux/input.h>.
constexpr unsigned kBusUsb = 0x03;
constexpr unsigned kBusBluetooth = 0x05;
constexpr unsigned kBusI8042 = 0x11;
constexpr unsigned kBusI2c = 0x18;
constexpr unsigned kBusRmi = 0x1D;  // Synaptics touchpads on SMBus

// How the builders tell a device's connection: external (USB and Bluetooth) or built in (the PS/2
// port, and the I2C and SMBus touchpads and keyboards of laptops).
enum class Link { External, BuiltIn, Other };
Link link_of(const InputDevice& d) {
  switch (d.bus) {
    case kBusUsb:
    case kBusBluetooth:
      return Link::External;
    case kBusI8042:
    case kBusI2c:
    case kBusRmi:
      return Link::BuiltIn;
    default:
      return Link::Other;
  }
}

std::vector<InputDevice> input_devices(LinuxSources& src) {
  return parse_input_devices(src.root.text("/proc/bus/input/devices").value_or(""));
}

// One physical device may show several input nodes ("usb-0000:00:14.0-2/input0" and ".../input1").
// Bluetooth devices carry their adapter's address as Phys, so there the device's own address (Uniq)
// tells them apart.
std::string physical_device(const InputDevice& d) {
  const auto slash = d.phys.find('/');
  const std::string place = d.phys.empty() ? d.name : d.phys.substr(0, slash);
  return d.bus == kBusBluetooth ? place + " " + (d.uniq.empty() ? d.name : d.uniq) : place;
}

bool has_handler(const InputDevice& d, std::string_view prefix) {
  for (const std::string_view h : split(d.handlers, ' '))
    if (h.starts_with(prefix)) return true;
  return false;
}

std::vector<Instance> by_bus(LinuxSources& src, bool (*is_kind)(const InputDevice&), const char* property,
                             const char* external, const char* built_in, const char* other) {
  std::vector<Instance> out;
  std::set<std::string> seen;
  for (const InputDevice& d : input_devices(src)) {
    if (!is_kind(d) || !seen.insert(physical_device(d)).second) continue;
    const Link link = link_of(d);
    const char* text = link == Link::External ? external : link == Link::BuiltIn ? built_in : other;
    out.push_back({{property, Value::of(text)}});
  }
  return out;
}

// A touch screen (or a pen on one) points directly at the screen: mousedev gives it a mouse node too,
// but it is part of the display, not a mouse.
bool is_pointer(const InputDevice& d) {
  constexpr unsigned kInputPropDirect = 1;
  return has_handler(d, "mouse") && !has_key(d.prop_bits, kInputPropDirect);
}

// A keyboard has letter keys; power buttons, lid switches and hot-key nodes also carry "kbd".
bool is_keyboard(const InputDevice& d) {
  constexpr unsigned kKeyQ = 16, kKeyA = 30, kKeyZ = 44;
  return has_handler(d, "kbd") && has_key(d.key_bits, kKeyQ) && has_key(d.key_bits, kKeyA) &&
         has_key(d.key_bits, kKeyZ);
}

}  // namespace

std::vector<Instance> read_pointing_devices(LinuxSources& src) {
  return by_bus(src, is_pointer, "HardwareType", "USB Input Device", "PS/2 Compatible Mouse",
                "HID-compliant mouse");
}

std::vector<Instance> read_keyboards(LinuxSources& src) {
  return by_bus(src, is_keyboard, "Description", "USB Input Device", "Standard PS/2 Keyboard",
                "HID Keyboard Device");
}

}  // namespace rigview
