// scan_pc and save_report: the collectors in section order, progress, and the report file.
#include <unistd.h>
#include <array>
#include <fstream>

#include "scan/repwmi.h"
#include "util/atomic_file.h"
#include "util/text.h"

namespace rigview {
namespace {

using Collector = void (ReportScanner::*)();

// In report order: the collector of section k writes section k.
constexpr std::array<Collector, kSectionCount> kScanOrder = {
    &ReportScanner::collect_baseboard,
    &ReportScanner::collect_battery,
    &ReportScanner::collect_bios,
    &ReportScanner::collect_diskdrive,
    &ReportScanner::collect_fan,
    &ReportScanner::collect_heatpipe,
    &ReportScanner::collect_infrared,
    &ReportScanner::collect_motherboard,
    &ReportScanner::collect_parallel,
    &ReportScanner::collect_pci,
    &ReportScanner::collect_pcmcia,
    &ReportScanner::collect_pointing,
    &ReportScanner::collect_refrigeration,
    &ReportScanner::collect_scsi,
    &ReportScanner::collect_serial,
    &ReportScanner::collect_sound,
    &ReportScanner::collect_systemmemory,
    &ReportScanner::collect_tape,
    &ReportScanner::collect_tempprobe,
    &ReportScanner::collect_video,
    &ReportScanner::collect_memcard,
    &ReportScanner::collect_cd,
    &ReportScanner::collect_cpu,
    &ReportScanner::collect_floppy,
    &ReportScanner::collect_os,
    &ReportScanner::collect_keyboard,
    &ReportScanner::collect_usb,
    &ReportScanner::collect_ethernet,
    &ReportScanner::collect_1394,
    &ReportScanner::collect_connectors,
    &ReportScanner::collect_enclosure,
    &ReportScanner::collect_pbattery,
    &ReportScanner::collect_wireless,
};

constexpr int kBarStep = 250;  // twips per collector; the last one fills the bar

}  // namespace

std::string report_line_text(std::string_view value) {
  std::string text = repair_utf8(value);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';  // a line break inside a value would shift the section
  return text;
}

bool ReportScanner::scan_pc(const std::filesystem::path& report) {
  report_text_.clear();
  section_values_.clear();
  current_value_.clear();
  for (int k = 1; k <= kSectionCount; ++k) {
    section_values_.clear();
    current_value_.clear();
    observer_.progress(k < kSectionCount ? kBarStep * k : kFullBar);
    (this->*kScanOrder[k - 1])();
    if (k >= kSectionCount - 1) observer_.yield();
  }
  observer_.status("Hardware data collected ");
  return save_report(report);
}

bool ReportScanner::save_report(const std::filesystem::path& report) const {
  return write_file_atomically(report, report_text_ + std::string(kLineEnd));
}

}  // namespace rigview
