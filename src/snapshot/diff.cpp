/*
 * Compares two snapshots section by section and part by part into PartChange records, then renders
 * them as a one-line summary or as indented text. compare pairs sections by label, and
 * compare_section pairs the kept parts of one such pair by identity. value_changes lists the
 * differing property values of a matched pair as raw text, skipping the live readings in
 * kVolatile. Pairing is positional within a label or an identity, so repeated labels and equal
 * parts match in the order they appear in each snapshot.
 */
#include "snapshot/diff.h"

#include <array>
#include <map>
#include <unordered_map>

#include "scan/wmi/wql.h"
#include "snapshot/node_details.h"
#include "util/text.h"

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

// The comparison ignores case and walks all nine names; a match drops the property from both
// passes of value_changes.
bool is_volatile(std::string_view property) {
  for (const auto v : kVolatile)
    if (wmi::iequals(v, property)) return true;
  return false;
}

// Values become text without units or rounding. "(none)" marks a property the instance lacks and
// "null" one it holds without a value; arrays recurse, so integers 1 and 2 give "[1, 2]".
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

// Each property by its name folded to lower case, the first of a name as Instance::get finds it: one
// lookup a property instead of a walk over all of them.
class PropertyIndex {
 public:
  // try_emplace keeps the first of names that differ only in case. The stored pointers point into
  // instance.properties, so the index must not outlive the instance or see its properties change.
  explicit PropertyIndex(const Instance& instance) {
    by_name_.reserve(instance.properties.size());
    for (const auto& [name, value] : instance.properties) by_name_.try_emplace(to_lower(name), &value);
  }
  const wmi::Value* find(std::string_view name) const {
    const auto it = by_name_.find(to_lower(name));
    return it == by_name_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, const wmi::Value*> by_name_;
};

// The first pass compares each property of before with after's value, and an absent one counts as
// missing. The second pass adds after's properties that before lacks or holds as missing, reported
// as going from "(none)" to their value.
std::vector<ValueChange> value_changes(const Instance& before, const Instance& after) {
  const PropertyIndex old_values(before), new_values(after);
  const wmi::Value missing = wmi::Value::missing();
  std::vector<ValueChange> out;
  for (const auto& [name, value] : before.properties) {
    if (is_volatile(name)) continue;
    const wmi::Value* found = new_values.find(name);
    const wmi::Value& now = found ? *found : missing;
    if (!(now == value)) out.push_back({name, raw_text(value), raw_text(now)});
  }
  for (const auto& [name, value] : after.properties) {
    if (is_volatile(name)) continue;
    const wmi::Value* was = old_values.find(name);
    if (!was || was->kind == wmi::Value::Kind::Missing)
      out.push_back({name, raw_text(missing), raw_text(value)});
  }
  return out;
}

// A section's kept parts with their names and identities (device ID, else name), worked out once.
struct Part {
  // This points into the section's instance list, so a Part is valid only while that section is.
  const Instance* instance;
  std::string name;
  std::string identity;
};

// A null section, which compare_section gets for a side with no partner section, gives no parts.
std::vector<Part> parts_of(const Section* section) {
  std::vector<Part> parts;
  if (!section) return parts;
  for (const Instance* i : section->kept()) {
    std::string name = instance_name(*section, *i, parts.size());
    const wmi::Value* id = i->find("DeviceID");
    // The "id:" and "name:" prefixes keep a device ID from ever equalling a name; an empty or
    // non-string DeviceID falls back to the name.
    std::string identity = id && id->kind == wmi::Value::Kind::String && !id->string.empty()
                               ? "id:" + id->string
                               : "name:" + name;
    parts.push_back({i, std::move(name), std::move(identity)});
  }
  return parts;
}

void compare_section(const Section* before, const Section* after, std::vector<PartChange>& out) {
  // Every call from compare has at least one side non-null, and the label comes from whichever
  // side exists.
  const Section& named = after ? *after : *before;
  // Each identity's parts in order, so the n-th "Cooling Device" meets the n-th.
  const std::vector<Part> old_list = parts_of(before), new_list = parts_of(after);
  // These pointers point into old_list, which lives to the end of the function. old_order keeps
  // identities in order of first appearance, so removals follow the old snapshot's order rather
  // than the map's key order.
  std::map<std::string, std::vector<const Part*>> old_parts;
  std::vector<std::string> old_order;
  for (const Part& p : old_list) {
    auto& same = old_parts[p.identity];
    if (same.empty()) old_order.push_back(p.identity);
    same.push_back(&p);
  }
  std::map<std::string, std::size_t> used;
  for (const Part& p : new_list) {
    const auto it = old_parts.find(p.identity);
    // n counts the earlier new parts of this identity. With two old "name:Fan" parts and three new
    // ones, the first two new parts are compared with the old ones in order and the third is
    // Added.
    const std::size_t n = used[p.identity]++;
    if (it == old_parts.end() || n >= it->second.size()) {
      out.push_back({PartChange::Kind::Added, named.label, p.name, {}});
      continue;
    }
    auto values = value_changes(*it->second[n]->instance, *p.instance);
    if (!values.empty()) out.push_back({PartChange::Kind::Changed, named.label, p.name, std::move(values)});
  }
  // Old parts past the count the new side used found no match and are Removed. When nothing was
  // used the count is zero and all of them are.
  for (const std::string& key : old_order) {
    const auto& parts = old_parts[key];
    for (std::size_t n = used[key]; n < parts.size(); ++n)
      out.push_back({PartChange::Kind::Removed, named.label, parts[n]->name, {}});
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
    // Only the first count carries the word "part" or "parts". Counts of 2 added, 1 removed and 3
    // changed give "2 parts added, 1 removed, 3 changed", and a single changed part gives "1 part
    // changed".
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
    text += std::string(1, mark) + " " + printable_text(c.section) + ": " + printable_text(c.part) + "\n";
    for (const ValueChange& v : c.values)
      text += "    " + printable_text(v.property) + ": " + printable_text(v.before) + " -> " +
              printable_text(v.after) + "\n";
  }
  return text;
}

}  // namespace rigview::snapshot
