/*
 * Lists the report's sections in the order the reader tries their labels, each with its value
 * lines per instance, its layout and how many grid instances the buffer keeps.
 */
#include "inventory/report_sections.h"

namespace rigview {
namespace {
constexpr auto G = SectionLayout::Grid;
constexpr auto L = SectionLayout::List;
// List instances go to rows 1 to 255, the buffer's rows above its unwritten row 0.
constexpr int kListRows = 255;
}  // namespace

// Rows follow SectionId's order, which section() relies on. A grid section keeps 10 instances, one
// per buffer slot, except PBattery, which keeps 2.
const std::array<ReportSection, kSectionCount> kReportSections = {{
    {SectionId::Baseboard, "Baseboard", 1, G, 10},
    {SectionId::Battery, "Battery", 1, G, 10},
    {SectionId::Bios, "BIOS", 2, G, 10},
    {SectionId::DiskDrive, "Disk Drive", 2, G, 10},
    {SectionId::Fan, "Fan", 1, G, 10},
    {SectionId::HeatPipe, "Heat pipe", 1, G, 10},
    {SectionId::InfraRed, "Infra red", 1, G, 10},
    {SectionId::Motherboard, "Motherboard", 1, G, 10},
    {SectionId::Parallel, "Parallel", 2, G, 10},
    {SectionId::Pci, "PCI", 2, G, 10},
    {SectionId::Pcmcia, "pcmcia", 1, G, 10},
    {SectionId::Pointing, "Pointing", 1, G, 10},
    {SectionId::Refrigeration, "Refrigeration", 1, G, 10},
    {SectionId::Scsi, "SCSI", 1, G, 10},
    {SectionId::Serial, "Serial", 2, G, 10},
    {SectionId::Sound, "Sound", 1, G, 10},
    {SectionId::Memory, "Memory", 1, G, 10},
    {SectionId::Tape, "Tape", 1, G, 10},
    {SectionId::Temperature, "Temperature", 1, G, 10},
    {SectionId::Video, "Video", 1, G, 10},
    {SectionId::MemoryCards, "Memory cards", 2, L, kListRows},
    {SectionId::Cd, "CD", 2, G, 10},
    {SectionId::Cpu, "CPU", 1, G, 10},
    {SectionId::Floppy, "Floppy", 1, G, 10},
    {SectionId::Os, "OS", 1, G, 10},
    {SectionId::Keyboard, "Keyboard", 1, G, 10},
    {SectionId::Usb, "USB", 1, G, 10},
    {SectionId::Ethernet, "Ethernet", 1, G, 10},
    {SectionId::Ieee1394, "1394", 1, G, 10},
    {SectionId::Connectors, "Connectors", 3, L, kListRows},
    {SectionId::Enclosure, "Enclosure", 2, L, kListRows},
    {SectionId::PBattery, "PBattery", 1, G, 2},
    {SectionId::Wireless, "Wireless", 1, L, kListRows},
}};

// Indexes the table by the enumerator's value; for example, SectionId::Cd is 21, and row 21 holds
// "CD".
const ReportSection& section(SectionId id) {
  return kReportSections[static_cast<std::size_t>(id)];
}

}  // namespace rigview
