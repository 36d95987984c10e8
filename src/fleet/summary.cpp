/*
 * Reduces one snapshot's WMI class instances to the strings and numbers of a fleet-table row, and
 * formats byte counts. Processor names are counted and grouped, and disks keep model, serial and
 * size. Graphics and network adapters list their names. OS, board and firmware come from
 * first_text lookups joined without repeating the maker. The size formatters share size_text and
 * differ only in step and unit names.
 */
#include "fleet/summary.h"

#include <cstdio>
#include <map>

namespace rigview::fleet {
namespace {

using snapshot::Instance;
using snapshot::Snapshot;

std::string joined(const std::string& a, const std::string& b) {
  // A b that already starts with a is returned alone: "ASUSTeK" with "ASUSTeK PRIME" gives
  // "ASUSTeK PRIME", not the maker twice.
  if (a.empty() || b.starts_with(a)) return b;
  return b.empty() ? a : a + " " + b;
}

std::string size_text(double value, const char* const* units, double step) {
  int unit = 0;
  while (value >= step && units[unit + 1] != nullptr) {
    value /= step;
    ++unit;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, value < 10 && unit > 0 ? "%.1f %s" : "%.0f %s", value, units[unit]);
  return buffer;
}

}  // namespace

std::string decimal_size(std::int64_t bytes) {
  static const char* const kUnits[] = {"B", "kB", "MB", "GB", "TB", "PB", nullptr};
  return size_text(static_cast<double>(bytes), kUnits, 1000.0);
}

std::string binary_size(std::int64_t bytes) {
  static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", nullptr};
  return size_text(static_cast<double>(bytes), kUnits, 1024.0);
}

Summary summarize(const Snapshot& snap) {
  Summary s;
  if (const auto* cpus = snap.instances_of("Win32_Processor")) {
    // The map sorts names and counts repeats, so two identical sockets become "2 x <name>".
    std::map<std::string, int> names;
    for (const Instance& i : *cpus)
      if (auto t = i.text({"Name"}); !t.empty()) ++names[t];
    for (const auto& [name, count] : names) {
      if (!s.processor.empty()) s.processor += ", ";
      s.processor += count > 1 ? std::to_string(count) + " x " + name : name;
    }
  }
  s.memory_bytes = snapshot::memory_total(snap);
  if (const auto* disks = snap.instances_of("Win32_DiskDrive"))
    for (const Instance& i : *disks)
      s.disks.push_back({i.text({"Model", "Caption"}), i.text({"SerialNumber"}), i.number("Size")});
  if (const auto* videos = snap.instances_of("Win32_VideoController"))
    for (const Instance& i : *videos)
      if (auto t = i.text({"Name", "Description"}); !t.empty()) s.graphics.push_back(t);
  if (const auto* adapters = snap.instances_of("Win32_NetworkAdapter"))
    for (const Instance& i : *adapters)
      if (auto t = i.text({"Name", "ProductName"}); !t.empty()) s.network.push_back(t);
  s.os = joined(snap.first_text("Win32_OperatingSystem", {"Caption"}),
                snap.first_text("Win32_OperatingSystem", {"Version"}));
  s.board = joined(snap.first_text("Win32_BaseBoard", {"Manufacturer"}),
                   snap.first_text("Win32_BaseBoard", {"Product"}));
  // The computer system's maker and model are used only when the base board yields nothing.
  if (s.board.empty())
    s.board = joined(snap.first_text("Win32_ComputerSystem", {"Manufacturer"}),
                     snap.first_text("Win32_ComputerSystem", {"Model"}));
  s.firmware = snap.first_text("Win32_Bios", {"SMBIOSBIOSVersion", "Name"});
  return s;
}

}  // namespace rigview::fleet
