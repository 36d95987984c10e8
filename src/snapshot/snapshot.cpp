#include "snapshot/snapshot.h"

#include <ctime>

#include "scan/wmi/wql.h"

namespace rigview::snapshot {

wmi::Value Instance::get(std::string_view name) const {
  for (const auto& [key, value] : properties)
    if (wmi::iequals(key, name)) return value;
  return wmi::Value::missing();
}

std::vector<const Instance*> Section::kept() const {
  std::vector<const Instance*> out;
  for (const Instance& i : instances)
    if (i.kept) out.push_back(&i);
  return out;
}

const Section* Snapshot::section(SectionId id) const {
  const std::string_view label = rigview::section(id).label;
  for (const Section& s : sections)
    if (s.label == label) return &s;
  return nullptr;
}

std::string iso_utc(long long seconds_since_epoch) {
  const std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace rigview::snapshot
