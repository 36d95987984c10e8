// Builders of the ports and what is plugged into them.
#include <algorithm>
#include <array>
#include <string>

#include "tree/builders.h"
#include "tree/slot_series.h"
#include "util/text.h"

namespace rigview {

// What tells the pointing-device and keyboard builders apart.
struct InputDeviceKeys {
  std::string_view category;
  std::string_view not_detected;
  std::array<std::string_view, 3> usb_keys;  // by instance 0, 1, 2
  std::array<std::string_view, 3> ps2_keys;
  std::string_view image;
  std::string_view ps2_text;
  std::string_view ps2_slot;
  bool keyboard;  // which device column of the USB position table
};

namespace {

// USB sockets 1 to 16: eight on the back, then the front ones.
constexpr std::array<std::string_view, 16> kUsbSockets = {
    "slot_vm_usb1", "slot_vm_usb2", "slot_vm_usb3", "slot_vm_usb4", "slot_vm_usb5", "slot_vm_usb6",
    "slot_vm_usb7", "slot_vm_usb8", "slot_vm630",   "slot_vm801",   "slot_vm802",   "slot_vm803",
    "slot_vm804",   "slot_vm805",   "slot_vm806",   "slot_vm807",
};

constexpr std::array<std::string_view, 4> kSerialSlots = {"slot_vm_ser1", "slot_vm_ser2", "slot_vm_ser3",
                                                          "slot_vm_ser4"};
// Serial node keys by port count: one and two ports use the b-series, three and four the d-series.
constexpr std::array<std::array<std::string_view, 4>, 5> kSerialKeys = {{
    {},
    {"10b node"},
    {"10b node", "10c node"},
    {"10d node", "10e node", "10f node"},
    {"10d node", "10e node", "10f node", "10g node"},
}};

constexpr std::array<std::string_view, 4> kParallelKeys = {"11b node", "11c node", "11d node", "11e node"};
constexpr std::array<std::string_view, 4> kParallelSlots = {"slot_vm_par1", "slot_vm_par2", "slot_vm_par3",
                                                            "slot_vm_par4"};

constexpr std::array<std::string_view, 7> k1394Keys = {"17b node", "17c node", "17d node", "17e node",
                                                       "17f node", "17g node", "17h node"};

constexpr std::array<std::string_view, 3> kIdeHeaders = {"slot_ide1", "slot_ide2", "slot_ide3"};
constexpr std::array<std::string_view, 4> kSataConnectors = {"slot_sata11", "slot_sata12", "slot_sata13",
                                                             "slot_sata14"};

// Words in a board fan header's name, and the fan each lights.
struct FanHeader {
  std::string_view word, slot;
};
constexpr std::array<FanHeader, 4> kFanHeaders = {{
    {"processor", "slot_vm905"},
    {"front", "slot_vm907"},
    {"rear", "slot_vm906"},
    {"power", "slot_vm906"},
}};

const InputDeviceKeys kPointing{"3 node",
                                "3a node",
                                {"3b node", "3d node", "3f node"},
                                {"3c node", "3e node", "3g node"},
                                "ms",
                                "PS/2 Mouse",
                                "slot_vmpsmouse",
                                false};
const InputDeviceKeys kKeyboard{"2 node",
                                "2a node",
                                {"2b node", "2d node", "2f node"},
                                {"2c node", "2e node", "2g node"},
                                "kb",
                                "PS/2 Keyboard",
                                "slot_vmpskey",
                                true};

// Switches the next counted slot of a series on; past the series' end nothing is switched.
template <std::size_t N>
void light_next(const std::array<std::string_view, N>& series, int& counter, SlotSwitchboard& slots) {
  if (counter < static_cast<int>(N)) slots.set_slot(series[counter], true);
  ++counter;
}

}  // namespace

void PartBuilders::usb_position_step(bool keyboard) {
  const int q = ++state_.usb_device_position;
  if (q < 1 || q > static_cast<int>(kUsbPositions.size())) return;
  const UsbPosition& p = kUsbPositions[q - 1];
  on(p.plug);
  on(keyboard ? p.keyboard : p.mouse);
}

void PartBuilders::build_input_devices(const InputDeviceKeys& keys) {
  const int n = count();
  if (n == 0) return not_detected(keys.category, keys.not_detected);
  const int keyed = std::min(n, static_cast<int>(keys.usb_keys.size()));
  for (int k = 0; k < keyed; ++k) {
    const std::string& t = buf_.first(k);
    if (contains(t, "USB")) {
      add(keys.category, keys.usb_keys[k], t, keys.image);
      usb_position_step(keys.keyboard);
    }
    if (contains(t, "PS")) {
      add(keys.category, keys.ps2_keys[k], std::string(keys.ps2_text), keys.image);
      on(keys.ps2_slot);
    }
  }
  add_unkeyed(keys.category, keys.image, keyed, SectionBuffer::kSlots,
              [&](int r) { return buf_.first(r - 1); });
}

void PartBuilders::build_pointing() {
  build_input_devices(kPointing);
}
void PartBuilders::build_keyboard() {
  build_input_devices(kKeyboard);
}

void PartBuilders::build_usb() {
  const int n = count();
  if (n == 0) return not_detected("34 node", "34a node");
  if (n == 1) add("34 node", "34b node", buf_.first(0), "usb");
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    add("34 node", "Node34 " + number, "USB " + number, "usb");
    if (i <= static_cast<int>(kUsbSockets.size())) on(kUsbSockets[i - 1]);
  }
}

void PartBuilders::build_serial() {
  const int n = count();
  if (n == 0) return not_detected("10 node", "10a node");
  if (n > 4) return;
  auto working = [&](int k) { return buf_.second(k) == "OK"; };
  for (int k = 0; k < n; ++k)
    if (working(k)) on(kSerialSlots[k]);
  // A single port is listed only when it works; with more, every port is listed.
  if (n == 1 && !working(0)) return;
  for (int k = 0; k < n; ++k) add("10 node", kSerialKeys[n][k], buf_.first(k), "ser");
}

void PartBuilders::build_parallel() {
  const int n = count();
  if (n == 0) return not_detected("11 node", "11a node");
  if (n > 4) return;
  for (int k = 0; k < n; ++k) {
    if (buf_.second(k) != "OK") continue;
    on(kParallelSlots[k]);
    add("11 node", kParallelKeys[k], buf_.first(k), "par");
  }
}

// No slot: the model's FireWire sockets are shown only by the view-all preset.
void PartBuilders::build_1394() {
  const int n = count();
  if (n == 0) return not_detected("17 node", "17a node");
  if (n > static_cast<int>(k1394Keys.size())) return;
  for (int k = 0; k < n; ++k) add("17 node", k1394Keys[k], buf_.first(k), "fw");
}

void PartBuilders::build_connectors() {
  int network = 0, ide = 0, fire = 0, sata = 0;
  for (int r = 1; r <= count(); ++r) {
    const std::string ext = to_lower(buf_.list_first(r));
    const std::string in = to_lower(buf_.list_second(r));
    const std::string type = to_lower(buf_.list_third(r));
    if (contains(ext, "rj45")) light_next(kEthernetSockets, network, slots_);
    if (!state_.fan_found && contains(ext, "fan"))
      for (const FanHeader& h : kFanHeaders)
        if (contains(ext, h.word)) on(h.slot);
    if (contains(in, "ide")) light_next(kIdeHeaders, ide, slots_);
    if (contains(in, "hdmi")) on("slot_hdmi");
    // "fire" connectors light the SATA connectors too, through a counter of their own.
    if (contains(in, "fire")) light_next(kSataConnectors, fire, slots_);
    if (contains(in, "sata")) light_next(kSataConnectors, sata, slots_);
    if (contains(type, "29")) {  // port type code of an audio port
      if (contains(ext, "fr")) {
        on("slot_vm314");
        on("slot_vm312");
      }
      if (contains(ext, "rear")) {
        on("slot_vm311");
        on("slot_vm310");
      }
    }
  }
  state_.fan_found = false;
}

}  // namespace rigview
