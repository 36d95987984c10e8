#pragma once
// A snapshot: one scan kept whole, so it can be shown, exported, opened on another machine and compared.
// It holds the report sections exactly as the scan wrote them (the tree is built from those) and every
// instance of each section's class with all its properties, kept by the collector or not.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inventory/report_sections.h"
#include "scan/wmi/value.h"

namespace rigview::snapshot {

inline constexpr std::string_view kFormatName = "rigview-snapshot";
// Raised when a reader of an older version could no longer read what is written. Version 2 added the
// machine's identity; version 1 files are still read (their identity is empty).
inline constexpr int kFormatVersion = 2;

// The files a scan leaves in the program's state folder beside the report.
inline constexpr std::string_view kSnapshotFile = "snapshot.rigview.json";
inline constexpr std::string_view kPreviousFile = "previous.rigview.json";

using Property = std::pair<std::string, wmi::Value>;

struct Instance {
  bool kept = false;  // the collector wrote it into the report
  std::vector<Property> properties;

  // The value of a property, names compared without case; Missing when there is none.
  wmi::Value get(std::string_view name) const;
  // The first of these properties that holds text that is not empty; "" when none does.
  std::string text(std::initializer_list<std::string_view> names) const;
  // A whole number, given as a number or as text of digits (the classes give 64-bit sizes as text);
  // 0 when there is none or it is no such number.
  std::int64_t number(std::string_view name) const;
  // The same without a copy; null when there is none.
  const wmi::Value* find(std::string_view name) const;
};

struct Section {
  std::string label;      // the report's section label
  std::string collector;  // "collect_diskdrive"
  std::string class_name;
  int count = 0;                    // the report's instance count
  std::vector<std::string> values;  // the report's value lines
  std::vector<Instance> instances;

  // The kept instances in order: the parts the tree shows.
  std::vector<const Instance*> kept() const;
};

// What tells one machine from another across a fleet; each text is empty when it could not be read.
struct Identity {
  std::string machine;       // /etc/machine-id hashed for Rigview: 32 hex digits, never the id itself
  std::string system_uuid;   // SMBIOS system UUID (root only)
  std::string board_serial;  // the board's serial number as the firmware gives it
  std::string hypervisor;    // "KVM", "VMware", ... when the machine is virtual

  bool operator==(const Identity&) const = default;
};

struct Snapshot {
  int format_version = kFormatVersion;
  std::string program;  // "Rigview 2.0.0"
  std::string host_name;
  std::string host_address;
  std::string scanned_at;  // ISO 8601, UTC: "2026-12-13T09:30:00Z"
  std::string name_space;
  Identity identity;
  std::vector<Section> sections;

  // The section of that report section, when the snapshot has it.
  const Section* section(SectionId id) const;
  // Every instance of a class: the first section that queried it holds them all (two sections may query
  // one class); none when no section did.
  const std::vector<Instance>* instances_of(std::string_view class_name) const;
  // The first text of these properties among the instances of a class; "" when there is none.
  std::string first_text(std::string_view class_name, std::initializer_list<std::string_view> names) const;
};

// The memory of the machine in bytes: its modules' sizes added up, else what the system or, less the
// firmware's share, the operating system says; 0 when the snapshot says nothing of it.
std::int64_t memory_total(const Snapshot& snapshot);

// "2026-12-13T09:30:00Z" for a time in seconds since the epoch.
std::string iso_utc(long long seconds_since_epoch);

}  // namespace rigview::snapshot
