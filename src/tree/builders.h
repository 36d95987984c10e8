#pragma once
// The part builders: one per report section. Each reads its section from the buffer, adds its nodes
// under its category and switches the model slots of what it found. Tree failures are not caught
// here: they end the reading of the report.
#include <algorithm>
#include <string>
#include <string_view>

#include "inventory/report_sections.h"
#include "inventory/section_buffer.h"
#include "model/slot_switches.h"
#include "tree/builder_state.h"
#include "tree/hardware_tree.h"

namespace rigview {

struct CountTable;
struct InputDeviceKeys;
struct DriveBays;

class PartBuilders {
 public:
  PartBuilders(HardwareTree& tree, SectionBuffer& buffer, SlotSwitchboard& slots, BuilderState& state)
      : tree_(tree), buf_(buffer), slots_(slots), state_(state) {}

  // Runs the builder(s) of one section, as the report reader calls them.
  void build_section(SectionId id);

  // System board, processor, memory, power and cooling.
  void build_os();
  void build_enclosure();
  void build_lock();
  void build_cpu();
  void build_systemmemory();
  void build_baseboard();
  void build_motherboard();
  void build_bios();
  void build_battery();
  void build_pbattery();
  void build_fan();
  void build_refrigeration();
  void build_heatpipe();
  void build_tempprobe();

  // Ports, connectors and input devices.
  void build_pointing();
  void build_keyboard();
  void build_usb();
  void build_serial();
  void build_parallel();
  void build_1394();
  void build_infrared();
  void build_connectors();

  // Storage, system slots, cards and adapters.
  void build_diskdrive();
  void build_cd();
  void build_floppy();
  void build_tape();
  void build_memcard();
  void build_scsi();
  void build_pcmcia();
  void build_pci();
  void build_video();
  void build_sound();
  void build_ethernet();
  void build_wireless();

 private:
  int count() const { return buf_.count(); }
  void add(std::string_view category, std::string_view key, std::string text, std::string_view image);
  void not_detected(std::string_view category, std::string_view key);
  void on(std::string_view slot) { slots_.set_slot(slot, true); }
  void off(std::string_view slot) { slots_.set_slot(slot, false); }
  void run_count_table(const CountTable& table);
  // Instances past the `keyed` ones the builder has keys for, up to the `held` ones the buffer holds: one
  // node each, keyed "<category number>x<r> node" (r counting from 1), with the text text_of(r) and the
  // category's picture, lighting nothing.
  template <typename TextOf>
  void add_unkeyed(std::string_view category, std::string_view image, int keyed, int held, TextOf text_of);
  void build_input_devices(const InputDeviceKeys& keys);
  void build_drive_bays(const DriveBays& drives);
  void usb_position_step(bool keyboard);

  HardwareTree& tree_;
  SectionBuffer& buf_;
  SlotSwitchboard& slots_;
  BuilderState& state_;
};

template <typename TextOf>
void PartBuilders::add_unkeyed(std::string_view category, std::string_view image, int keyed, int held,
                               TextOf text_of) {
  const std::string number(category.substr(0, category.find(' ')));
  for (int r = keyed + 1; r <= std::min(count(), held); ++r)
    add(category, number + "x" + std::to_string(r) + " node", std::string(text_of(r)), image);
}

}  // namespace rigview
