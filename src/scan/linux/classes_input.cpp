// Mice and keyboards, from the kernel's list of input devices.
#include <set>

#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

// Bus numbers of <linux/input.h>.
constexpr unsigned kBusUsb = 0x03;
constexpr unsigned kBusI8042 = 0x11;

struct InputDevice {
  unsigned bus = 0;
  std::string name, phys, handlers, key_bits;
};

std::vector<InputDevice> input_devices(LinuxSources& src) {
  std::vector<InputDevice> out;
  const std::string text = src.root.text("/proc/bus/input/devices").value_or("");
  InputDevice cur;
  bool open = false;
  std::size_t start = 0;
  // The rest of the line after "key=", without quotes.
  auto field = [](const std::string& line, const std::string& key) -> std::string {
    const auto at = line.find(key + "=");
    if (at == std::string::npos) return {};
    std::string v = trim_whitespace(line.substr(at + key.size() + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
  };
  // One blank-separated word after "key=" ("I: Bus=0003 Vendor=046d ...").
  auto word = [&](const std::string& line, const std::string& key) {
    const std::string v = field(line, key);
    return v.substr(0, v.find(' '));
  };
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) {
      if (open) out.push_back(cur);
      cur = {};
      open = false;
      if (end == text.size()) break;
      continue;
    }
    open = true;
    if (line.rfind("I:", 0) == 0)
      cur.bus = static_cast<unsigned>(parse_unsigned(word(line, "Bus"), 16).value_or(0));
    else if (line.rfind("N:", 0) == 0)
      cur.name = field(line, "Name");
    else if (line.rfind("P:", 0) == 0)
      cur.phys = field(line, "Phys");
    else if (line.rfind("H:", 0) == 0)
      cur.handlers = field(line, "Handlers");
    else if (line.rfind("B: KEY", 0) == 0)
      cur.key_bits = field(line, "KEY");
  }
  if (open) out.push_back(cur);
  return out;
}

// Whether key code `code` is set in the KEY= bitmap (hex words, most significant first).
bool has_key(const std::string& bitmap, unsigned code) {
  std::vector<std::string_view> words;
  for (const std::string_view w : split(bitmap, ' '))
    if (!w.empty()) words.push_back(w);
  const unsigned bits = sizeof(unsigned long) * 8;
  const std::size_t index = code / bits;
  if (index >= words.size()) return false;
  const unsigned long long word = parse_unsigned(words[words.size() - 1 - index], 16).value_or(0);
  return (word >> (code % bits)) & 1ULL;
}

// One physical device may show several input nodes ("usb-0000:00:14.0-2/input0" and ".../input1").
std::string physical_device(const InputDevice& d) {
  const auto slash = d.phys.find('/');
  return d.phys.empty() ? d.name : d.phys.substr(0, slash);
}

bool has_handler(const InputDevice& d, std::string_view prefix) {
  for (const std::string_view h : split(d.handlers, ' '))
    if (h.starts_with(prefix)) return true;
  return false;
}

std::vector<Instance> by_bus(LinuxSources& src, bool (*is_kind)(const InputDevice&), const char* property,
                             const char* usb, const char* ps2, const char* other) {
  std::vector<Instance> out;
  std::set<std::string> seen;
  for (const InputDevice& d : input_devices(src)) {
    if (!is_kind(d) || !seen.insert(physical_device(d)).second) continue;
    const char* text = d.bus == kBusUsb ? usb : d.bus == kBusI8042 ? ps2 : other;
    out.push_back({{property, Value::of(text)}});
  }
  return out;
}

bool is_pointer(const InputDevice& d) {
  return has_handler(d, "mouse");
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
