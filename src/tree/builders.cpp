/*
 * Dispatches each report section to the PartBuilders members that read it, through a table of
 * member-function pointers, and holds the helpers every builder uses to put nodes into the tree.
 * The report reader calls build_section once per section, and each builder then reads the shared
 * SectionBuffer and adds children under its category node. The Enclosure section runs two builders
 * on the same buffer: build_enclosure, then build_lock.
 */
#include "tree/builders.h"

#include <array>

#include "tree/categories.h"

namespace rigview {
namespace {

using Builder = void (PartBuilders::*)();

// One row per section. Rows written with a single builder leave the second pointer null, and
// build_section skips it.
struct SectionBuilders {
  SectionId section;
  std::array<Builder, 2> builders;  // called in this order; unused entries are null
};

// Which builders each report section feeds.
const std::array<SectionBuilders, kSectionCount> kSectionBuilders = {{
    {SectionId::Baseboard, {&PartBuilders::build_baseboard}},
    {SectionId::Battery, {&PartBuilders::build_battery}},
    {SectionId::Bios, {&PartBuilders::build_bios}},
    {SectionId::DiskDrive, {&PartBuilders::build_diskdrive}},
    {SectionId::Fan, {&PartBuilders::build_fan}},
    {SectionId::HeatPipe, {&PartBuilders::build_heatpipe}},
    {SectionId::InfraRed, {&PartBuilders::build_infrared}},
    {SectionId::Motherboard, {&PartBuilders::build_motherboard}},
    {SectionId::Parallel, {&PartBuilders::build_parallel}},
    {SectionId::Pci, {&PartBuilders::build_pci}},
    {SectionId::Pcmcia, {&PartBuilders::build_pcmcia}},
    {SectionId::Pointing, {&PartBuilders::build_pointing}},
    {SectionId::Refrigeration, {&PartBuilders::build_refrigeration}},
    {SectionId::Scsi, {&PartBuilders::build_scsi}},
    {SectionId::Serial, {&PartBuilders::build_serial}},
    {SectionId::Sound, {&PartBuilders::build_sound}},
    {SectionId::Memory, {&PartBuilders::build_systemmemory}},
    {SectionId::Tape, {&PartBuilders::build_tape}},
    {SectionId::Temperature, {&PartBuilders::build_tempprobe}},
    {SectionId::Video, {&PartBuilders::build_video}},
    {SectionId::MemoryCards, {&PartBuilders::build_memcard}},
    {SectionId::Cd, {&PartBuilders::build_cd}},
    {SectionId::Cpu, {&PartBuilders::build_cpu}},
    {SectionId::Floppy, {&PartBuilders::build_floppy}},
    {SectionId::Os, {&PartBuilders::build_os}},
    {SectionId::Keyboard, {&PartBuilders::build_keyboard}},
    {SectionId::Usb, {&PartBuilders::build_usb}},
    {SectionId::Ethernet, {&PartBuilders::build_ethernet}},
    {SectionId::Ieee1394, {&PartBuilders::build_1394}},
    {SectionId::Connectors, {&PartBuilders::build_connectors}},
    {SectionId::Enclosure, {&PartBuilders::build_enclosure, &PartBuilders::build_lock}},
    {SectionId::PBattery, {&PartBuilders::build_pbattery}},
    {SectionId::Wireless, {&PartBuilders::build_wireless}},
}};

}  // namespace

void PartBuilders::build_section(SectionId id) {
  // The row is picked by its position, not by its section field, so the table must stay in
  // SectionId's numeric order. An id at or past kSectionCount makes at() throw std::out_of_range.
  const SectionBuilders& entry = kSectionBuilders.at(static_cast<std::size_t>(id));
  for (Builder b : entry.builders)
    if (b) (this->*b)();
}

void PartBuilders::add(std::string_view category, std::string_view key, std::string text,
                       std::string_view image) {
  // Every node goes in as a Child of its category node, and the views are copied into owned
  // strings for the tree.
  tree_.add(category, Relationship::Child, std::string(key), std::move(text), std::string(image));
}

void PartBuilders::not_detected(std::string_view category, std::string_view key) {
  // The placeholder a builder adds when its section holds no instances.
  add(category, key, "NON DETECTED", kNotDetectedImage);
}

// Nothing: the Motherboard category is filled from the Baseboard section.
void PartBuilders::build_motherboard() {}

}  // namespace rigview
