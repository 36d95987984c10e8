/*
 * Builds a Snapshot from a finished scan: the host details, the identity read through WMI, and one
 * section for each scanner record. Each section holds the record's label, count and value lines,
 * plus the instances of its class read back from the provider. Sections that query the same class
 * share its instances, so each instance goes to the section that kept it, or else to the first
 * section of its class. report_text writes the sections back out through append_report_section.
 */
#include "snapshot/capture.h"

#include <map>
#include <set>

#include "util/version.h"

namespace rigview::snapshot {

namespace {

std::string first_text(wmi::Provider& provider, const std::string& ns, std::string_view class_name,
                       std::string_view property) {
  // Returns the first non-empty string value of the property. A null or non-string value is
  // skipped, and the result is "" when none is found.
  for (const wmi::Instance& instance : provider.instances(ns, class_name)) {
    const wmi::Value value = instance.get(property);
    if (value.kind == wmi::Value::Kind::String && !value.string.empty()) return value.string;
  }
  return {};
}

}  // namespace

Identity read_identity(wmi::Provider& provider, const std::string& ns) {
  Identity identity;
  // With the namespace missing, every identity field stays empty.
  if (!provider.has_namespace(ns)) return identity;
  identity.machine = first_text(provider, ns, "Win32_ComputerSystemProduct", "MachineIdentity");
  identity.system_uuid = first_text(provider, ns, "Win32_ComputerSystemProduct", "UUID");
  identity.board_serial = first_text(provider, ns, "Win32_BaseBoard", "SerialNumber");
  identity.hypervisor = first_text(provider, ns, "Win32_ComputerSystem", "Hypervisor");
  return identity;
}

Snapshot capture(const ReportScanner& scanner, wmi::Provider& provider, const HostInfo& host) {
  Snapshot snap;
  snap.program = std::string("Rigview ") + kVersion;
  snap.host_name = host.name;
  snap.host_address = host.address;
  snap.scanned_at = host.scanned_at;
  snap.name_space = scanner.connection().name_space;
  const std::string ns = wmi::resolved_namespace(snap.name_space);
  // If the namespace cannot be reached, sections still get the record's text but no instances.
  const bool reachable = provider.has_namespace(ns);
  snap.identity = read_identity(provider, ns);
  // Sections that query one class (Disk Drive and Memory cards both read the disks) share its
  // instances: each is listed once, in the section that kept it, or, kept by none, in the first
  // section of its class.
  std::map<std::string, std::set<std::size_t>> kept_by_any;
  // The union, per class, of the instance indices that any record kept. It is needed before the
  // main loop so the first section of a class can tell which instances a later section will take.
  for (const SectionRecord& record : scanner.records())
    kept_by_any[record.class_name].insert(record.kept.begin(), record.kept.end());
  std::set<std::string> classes_seen;
  for (const SectionRecord& record : scanner.records()) {
    Section& section = snap.sections.emplace_back();
    section.label = std::string(rigview::section(record.section).label);
    section.collector = std::string(record.collector);
    section.class_name = record.class_name;
    section.count = record.count;
    section.values = record.values;
    // A record without a class name has no instances to list.
    if (!reachable || record.class_name.empty()) continue;
    const bool first_of_class = classes_seen.insert(record.class_name).second;
    const std::set<std::size_t> kept(record.kept.begin(), record.kept.end());
    const std::set<std::size_t>& kept_anywhere = kept_by_any[record.class_name];
    const auto instances = provider.instances(ns, record.class_name);
    for (std::size_t index = 0; index < instances.size(); ++index) {
      const bool mine = kept.contains(index);
      // Example: a class has 3 instances, the first section of that class kept {0}, and the second
      // kept {1}. The first section lists 0 and 2, since 2 was kept by none, and the second lists
      // 1.
      if (!mine && !(first_of_class && !kept_anywhere.contains(index))) continue;
      Instance& instance = section.instances.emplace_back();
      // Marks instances the section's record kept, as opposed to those listed only so that no
      // instance is lost.
      instance.kept = mine;
      instance.properties = instances[index].properties();
    }
  }
  return snap;
}

std::string report_text(const Snapshot& snapshot) {
  std::string text;
  for (const Section& section : snapshot.sections)
    append_report_section(text, section.label, section.count, section.values);
  // One more line end after all the sections.
  text += kLineEnd;
  return text;
}

}  // namespace rigview::snapshot
