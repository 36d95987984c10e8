#include "snapshot/diff.h"

#include <array>
#include <map>

#include "scan/wmi/wql.h"
#include "snapshot/node_details.h"

namespace rigview::snapshot {
namespace {

// Live readings: they differ between two scans of the same machine.
constexpr std::array<std::string_view, 9> kVolatile = {"CurrentReading",
                                                       "CurrentClockSpeed",
                                                       "EstimatedChargeRemaining",
                                                       "EstimatedRunTime",
                                                       "FreePhysicalMemory",
                                                       "FreeVirtualMemory",
                                                       "CurrentHorizontalResolution",
                                                       "CurrentVerticalResolution",
                                                       "Status"};

bool is_volatile(std::string_view property) {
  for (const auto v : kVolatile)
    if (wmi::iequals(v, property)) return true;
  return false;
}

std::string raw_text(const wmi::Value& value) {
  switch (value.kind) {
    case wmi::Value::Kind::Missing:
      return "(none)";
    case wmi::Value::Kind::Null:
      return "null";
    case wmi::Value::Kind::String:
      return value.string;
    case wmi::Value::Kind::Integer:
      return std::to_string(value.integer);
    case wmi::Value::Kind::Boolean:
      return value.boolean ? "true" : "false";
    case wmi::Value::Kind::Array: {
      std::string text = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i) text += (i ? ", " : "") + raw_text(value.items[i]);
      return text + "]";
    }
  }
  return {};
}

std::string identity(const Section& section, const Instance& instance) {
  const wmi::Value id = instance.get("DeviceID");
  if (id.kind == wmi::Value::Kind::String && !id.string.empty()) return "id:" + id.string;
  return "name:" + instance_name(section, instance);
}

std::vector<ValueChange> value_changes(const Instance& before, const Instance& after) {
  std::vector<ValueChange> out;
  for (const auto& [name, value] : before.properties) {
    if (is_volatile(name)) continue;
    const wmi::Value now = after.get(name);
    if (!(now == value)) out.push_back({name, raw_text(value), raw_text(now)});
  }
  for (const auto& [name, value] : after.properties)
    if (!is_volatile(name) && before.get(name).kind == wmi::Value::Kind::Missing)
      out.push_back({name, raw_text(wmi::Value::missing()), raw_text(value)});
  return out;
}

void compare_section(const Section* before, const Section* after, std::vector<PartChange>& out) {
  const Section& named = after ? *after : *before;
  // Each identity's parts in order, so the n-th "Cooling Device" meets the n-th.
  std::map<std::string, std::vector<const Instance*>> old_parts;
  std::vector<std::string> old_order;
  if (before)
    for (const Instance* i : before->kept()) {
      const std::string key = identity(*before, *i);
      if (old_parts[key].empty()) old_order.push_back(key);
      old_parts[key].push_back(i);
    }
  std::map<std::string, std::size_t> used;
  if (after)
    for (const Instance* i : after->kept()) {
      const std::string key = identity(*after, *i);
      const auto it = old_parts.find(key);
      const std::size_t n = used[key]++;
      if (it == old_parts.end() || n >= it->second.size()) {
        out.push_back({PartChange::Kind::Added, named.label, instance_name(*after, *i), {}});
        continue;
      }
      auto values = value_changes(*it->second[n], *i);
      if (!values.empty())
        out.push_back({PartChange::Kind::Changed, named.label, instance_name(*after, *i), std::move(values)});
    }
  for (const std::string& key : old_order) {
    const auto& parts = old_parts[key];
    for (std::size_t n = used[key]; n < parts.size(); ++n)
      out.push_back({PartChange::Kind::Removed, named.label, instance_name(*before, *parts[n]), {}});
  }
}

}  // namespace

std::vector<PartChange> compare(const Snapshot& before, const Snapshot& after) {
  std::vector<PartChange> out;
  // Sections meet by label, the n-th of a label the n-th (a damaged file may repeat one).
  std::map<std::string, std::vector<const Section*>> old_sections;
  for (const Section& section : before.sections) old_sections[section.label].push_back(&section);
  std::map<std::string, std::size_t> matched;  // after's sections of each label
  for (const Section& section : after.sections) {
    const auto& old = old_sections[section.label];
    const std::size_t n = matched[section.label]++;
    compare_section(n < old.size() ? old[n] : nullptr, &section, out);
  }
  std::map<std::string, std::size_t> ordinal;
  for (const Section& section : before.sections)
    if (ordinal[section.label]++ >= matched[section.label]) compare_section(&section, nullptr, out);
  return out;
}

std::string change_summary(const std::vector<PartChange>& changes) {
  int added = 0, removed = 0, changed = 0;
  for (const PartChange& c : changes)
    (c.kind == PartChange::Kind::Added ? added : c.kind == PartChange::Kind::Removed ? removed : changed)++;
  if (changes.empty()) return "No hardware changes";
  const auto parts = [](int n) { return std::to_string(n) + (n == 1 ? " part" : " parts"); };
  std::string text;
  const auto add = [&](int n, const char* what) {
    if (n == 0) return;
    if (!text.empty()) text += ", ";
    text += (text.empty() ? parts(n) + " " : std::to_string(n) + " ") + what;
  };
  add(added, "added");
  add(removed, "removed");
  add(changed, "changed");
  return text;
}

std::string change_text(const std::vector<PartChange>& changes) {
  std::string text;
  for (const PartChange& c : changes) {
    const char mark = c.kind == PartChange::Kind::Added     ? '+'
                      : c.kind == PartChange::Kind::Removed ? '-'
                                                            : '~';
    text += std::string(1, mark) + " " + c.section + ": " + c.part + "\n";
    for (const ValueChange& v : c.values)
      text += "    " + v.property + ": " + v.before + " -> " + v.after + "\n";
  }
  return text;
}

}  // namespace rigview::snapshot
