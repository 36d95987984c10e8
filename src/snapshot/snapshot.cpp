/*
 * Reads properties from a snapshot's instances and finds sections and classes within it, all by
 * linear search. Property and class names are compared without case, but section labels are
 * compared exactly. Instance::get returns a copy, while find returns a pointer into properties;
 * text and number are built on get. memory_total tries module capacities first, then two system
 * classes in turn. iso_utc formats scan times.
 */
#include "snapshot/snapshot.h"

#include <ctime>

#include "scan/wmi/wql.h"

namespace rigview::snapshot {

wmi::Value Instance::get(std::string_view name) const {
  const wmi::Value* value = find(name);
  // A missing property still yields a value, one whose kind is Missing, so callers can check the
  // kind instead of a pointer.
  return value ? *value : wmi::Value::missing();
}

const wmi::Value* Instance::find(std::string_view name) const {
  for (const auto& [key, value] : properties)
    if (wmi::iequals(key, name)) return &value;
  return nullptr;
}

std::string Instance::text(std::initializer_list<std::string_view> names) const {
  for (const std::string_view name : names) {
    const wmi::Value v = get(name);
    // Values that are not text are skipped, not converted, so a numeric property never satisfies
    // text().
    if (v.kind == wmi::Value::Kind::String && !v.string.empty()) return v.string;
  }
  return {};
}

std::int64_t Instance::number(std::string_view name) const {
  const wmi::Value v = get(name);
  if (v.kind == wmi::Value::Kind::Integer) return v.integer;
  if (v.kind != wmi::Value::Kind::String || v.string.empty()) return 0;
  std::int64_t n = 0;
  for (const char c : v.string) {
    // Any character that is not a digit, including a sign or a space, gives 0. The bound is
    // checked before each step so that n * 10 + 9 cannot overflow; larger values also give 0.
    if (c < '0' || c > '9' || n > (INT64_MAX - 9) / 10) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The pointers point into instances and stay valid only while that vector is unchanged.
std::vector<const Instance*> Section::kept() const {
  std::vector<const Instance*> out;
  for (const Instance& i : instances)
    if (i.kept) out.push_back(&i);
  return out;
}

const Section* Snapshot::section(SectionId id) const {
  // The id's label from the report section table is matched exactly, with case, against each
  // section's label.
  const std::string_view label = rigview::section(id).label;
  for (const Section& s : sections)
    if (s.label == label) return &s;
  return nullptr;
}

const std::vector<Instance>* Snapshot::instances_of(std::string_view class_name) const {
  for (const Section& s : sections)
    if (wmi::iequals(s.class_name, class_name)) return &s.instances;
  return nullptr;
}

std::string Snapshot::first_text(std::string_view class_name,
                                 std::initializer_list<std::string_view> names) const {
  if (const auto* all = instances_of(class_name))
    for (const Instance& i : *all)
      if (auto t = i.text(names); !t.empty()) return t;
  return {};
}

std::int64_t memory_total(const Snapshot& snapshot) {
  std::int64_t total = 0;
  if (const auto* modules = snapshot.instances_of("Win32_PhysicalMemory"))
    for (const Instance& m : *modules)
      if (const std::int64_t c = m.number("Capacity"); c > 0 && total <= INT64_MAX - c) total += c;
  if (total > 0) return total;
  // Only the first instance of each fallback class is read.
  if (const auto* systems = snapshot.instances_of("Win32_ComputerSystem"); systems && !systems->empty())
    if (const std::int64_t bytes = systems->front().number("TotalPhysicalMemory"); bytes > 0) return bytes;
  if (const auto* systems = snapshot.instances_of("Win32_OperatingSystem"); systems && !systems->empty())
    if (const std::int64_t kib = systems->front().number("TotalVisibleMemorySize");
        kib > 0 && kib <= INT64_MAX / 1024)
      return kib * 1024;
  return 0;
}

std::string iso_utc(long long seconds_since_epoch) {
  const std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm tm{};
  // gmtime_r is the POSIX form that fills a caller's tm in UTC, so nothing shared is written.
  gmtime_r(&t, &tm);
  char text[32];
  // A four-digit year gives 20 characters, well inside the buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace rigview::snapshot
