/*
 * Turns snapshot sections into DetailsTables. It builds a category table with one row per kept
 * instance and its most telling properties as columns, a two-column table for a single part, and a
 * scan table with host details and, optionally, the part changes. Columns come from each
 * instance's details. They are ordered by their place in kTellingProperties, then by how many
 * parts have them, then by first appearance, and are capped at kCategoryColumns.
 */
#include "snapshot/details_table.h"

#include <algorithm>
#include <map>

#include "snapshot/node_details.h"
#include "snapshot/property_format.h"

namespace rigview::snapshot {
namespace {

// The properties that tell parts apart at a glance, best first; a category's columns take these before
// the others (which come in the order the scan read them, often alphabetical).
constexpr std::string_view kTellingProperties[] = {
    "Size",           "Capacity",         "InterfaceType",
    "MaxClockSpeed",  "NumberOfCores",    "NumberOfLogicalProcessors",
    "Speed",          "SMBIOSMemoryType", "MemoryType",
    "FormFactor",     "AdapterRAM",       "VideoModeDescription",
    "DriverVersion",  "MACAddress",       "AdapterType",
    "Manufacturer",   "Version",          "ReleaseDate",
    "CurrentReading", "DesiredSpeed",     "EstimatedChargeRemaining",
    "MediaType",      "Status",           "FirmwareRevision",
    "SerialNumber",
};

// Names are compared through property_label because detail rows carry display labels. A label not
// in the list gets rank 25, after all 25 listed properties.
std::size_t telling_rank(const std::string& label) {
  std::size_t rank = 0;
  for (const std::string_view name : kTellingProperties) {
    if (property_label(name) == label) return rank;
    ++rank;
  }
  return rank;
}

struct Column {
  std::string label;
  // The column's index when it was created, that is, the order in which its label first appeared.
  std::size_t first_seen;
  std::size_t parts = 0;         // how many parts have it
  std::size_t naming_parts = 0;  // how many of them give it as their name
  std::size_t rank = 0;          // its place among the telling properties
};

}  // namespace

DetailsTable category_table(const Section& section) {
  const auto kept = section.kept();
  std::vector<std::string> names;
  std::vector<std::vector<DetailRow>> details;
  std::vector<Column> columns;
  std::map<std::string, std::size_t> by_label;
  for (const Instance* instance : kept) {
    names.push_back(instance_name(section, *instance));
    details.push_back(instance_details(section.class_name, *instance));
    for (const DetailRow& row : details.back()) {
      // columns.size() is the index the new column will take when it is pushed just below.
      auto [it, added] = by_label.try_emplace(row.label, columns.size());
      if (added) columns.push_back({row.label, columns.size(), 0, 0, telling_rank(row.label)});
      Column& c = columns[it->second];
      ++c.parts;
      // Counts a part whose value for this label is the part's own name.
      c.naming_parts += row.value == names.back();
    }
  }
  // A column that only repeats the names says nothing new.
  std::erase_if(columns, [](const Column& c) { return c.naming_parts == c.parts; });
  // Rank comes first, then more parts before fewer, then earlier first appearance. Two unlisted
  // labels on 3 parts and 1 part keep that order.
  std::stable_sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.parts != b.parts ? a.parts > b.parts : a.first_seen < b.first_seen;
  });
  // At most kCategoryColumns columns besides Name.
  if (columns.size() > kCategoryColumns) columns.resize(kCategoryColumns);

  DetailsTable table;
  table.headers.push_back("Name");
  for (const Column& c : columns) table.headers.push_back(c.label);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    std::vector<std::string> row{names[i]};
    for (const Column& c : columns) {
      const auto found = std::find_if(details[i].begin(), details[i].end(),
                                      [&](const DetailRow& r) { return r.label == c.label; });
      // A part without that property gets an empty cell.
      row.push_back(found == details[i].end() ? std::string() : found->value);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

DetailsTable part_table(const Section& section, const Instance& instance) {
  DetailsTable table{{"Property", "Value"}, {}};
  // Every detail row of the part, in order, with no column cap.
  for (DetailRow& row : instance_details(section.class_name, instance))
    table.rows.push_back({std::move(row.label), std::move(row.value)});
  return table;
}

DetailsTable scan_table(const Snapshot& snapshot, const std::vector<PartChange>* changes) {
  DetailsTable table{{"Property", "Value"},
                     {{"Host", snapshot.host_name},
                      {"Address", snapshot.host_address},
                      {"Scanned", snapshot.scanned_at},
                      {"Program", snapshot.program}}};
  // A null changes pointer leaves out the whole changes block. An empty list still writes the
  // heading and a "None" row carrying change_summary's text.
  if (!changes) return table;
  table.rows.push_back({std::string(kChangesHeading)});
  if (changes->empty()) table.rows.push_back({"None", change_summary(*changes)});
  constexpr const char* kKinds[] = {"Added", "Removed", "Changed"};
  for (const PartChange& change : *changes) {
    // Indexes kKinds by change.kind's value, so the kinds must count 0, 1 and 2 in the order
    // Added, Removed, Changed.
    table.rows.push_back({kKinds[static_cast<int>(change.kind)], change.section + ": " + change.part});
    for (const ValueChange& value : change.values)
      table.rows.push_back({"    " + value.property, value.before + " \u2192 " + value.after});
  }
  return table;
}

}  // namespace rigview::snapshot
