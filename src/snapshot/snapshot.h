#pragma once
// A snapshot: one scan kept whole, so it can be shown, exported, opened on another machine and compared.
// It holds the report sections exactly as the scan wrote them (the tree is built from those) and every
// instance of each section's class with all its properties, kept by the collector or not.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inventory/report_sections.h"
#include "scan/wmi/value.h"

namespace rigview::snapshot {

inline constexpr std::string_view kFormatName = "rigview-snapshot";
// Raised when a reader of an older version could no longer read what is written.
inline constexpr int kFormatVersion = 1;

// The files a scan leaves in the program's state folder beside the report.
inline constexpr std::string_view kSnapshotFile = "snapshot.rigview.json";
inline constexpr std::string_view kPreviousFile = "previous.rigview.json";

using Property = std::pair<std::string, wmi::Value>;

struct Instance {
  bool kept = false;  // the collector wrote it into the report
  std::vector<Property> properties;

  // The value of a property, names compared without case; Missing when there is none.
  wmi::Value get(std::string_view name) const;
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

struct Snapshot {
  int format_version = kFormatVersion;
  std::string program;  // "Rigview 2.0.0"
  std::string host_name;
  std::string host_address;
  std::string scanned_at;  // ISO 8601, UTC: "2026-12-13T09:30:00Z"
  std::string name_space;
  std::vector<Section> sections;

  // The section of that report section, when the snapshot has it.
  const Section* section(SectionId id) const;
};

// "2026-12-13T09:30:00Z" for a time in seconds since the epoch.
std::string iso_utc(long long seconds_since_epoch);

}  // namespace rigview::snapshot
