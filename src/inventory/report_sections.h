#pragma once
// The 33 sections of the report file, in file order: the contract between the scan that writes
// the report and the reader that hands each section to its builders.
#include <array>
#include <string_view>

namespace rigview {

enum class SectionId : int {
  Baseboard,
  Battery,
  Bios,
  DiskDrive,
  Fan,
  HeatPipe,
  InfraRed,
  Motherboard,
  Parallel,
  Pci,
  Pcmcia,
  Pointing,
  Refrigeration,
  Scsi,
  Serial,
  Sound,
  Memory,
  Tape,
  Temperature,
  Video,
  MemoryCards,
  Cd,
  Cpu,
  Floppy,
  Os,
  Keyboard,
  Usb,
  Ethernet,
  Ieee1394,
  Connectors,
  Enclosure,
  PBattery,
  Wireless,
};

// Grid: instance k goes to slot k, row 1. List: instance r (from 1) goes to row r of slot 0.
enum class SectionLayout { Grid, List };

struct ReportSection {
  SectionId id;
  std::string_view label;  // exact, case-sensitive
  int lines;               // value lines per instance
  SectionLayout layout;
  int stored_slots;  // grid only: instances kept in the buffer; later ones are counted, not kept
};

inline constexpr int kSectionCount = 33;
extern const std::array<ReportSection, kSectionCount> kReportSections;

const ReportSection& section(SectionId id);

}  // namespace rigview
