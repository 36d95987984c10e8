/*
 * Turns scanned property names and values into the text of the details view. property_label uses a
 * fixed label when one exists and otherwise splits a camel-case name into words. property_text
 * dispatches on the value's kind. Integers go through the code tables first, then the unit table.
 * Strings go through the CIM date reader, and arrays are formatted item by item. Each lookup table
 * is searched in order and the first matching row wins, so a class-specific row must come before
 * the general row for the same property.
 */
#include "snapshot/property_format.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "scan/wmi/cim_names.h"
#include "scan/wmi/wql.h"

namespace rigview::snapshot {
namespace {

// Each unit tells with_unit how to scale the raw integer and which suffix to print.
enum class Unit {
  Bytes,         // memory: binary multiples, named as such (GiB)
  DecimalBytes,  // disks: the maker's decimal multiples (a 1,000,204,886,016-byte SSD is 1.0 TB)
  KiloBytes,
  MegaHertz,
  MegaTransfers,
  BitsPerSecond,
  TenthsCelsius,
  Rpm,
  Percent,
  MilliwattHours
};

// One row of kUnits: an empty class_name matches any class, and property names are compared
// without case.
struct UnitRow {
  std::string_view class_name;  // empty: any class
  std::string_view property;
  Unit unit;
};

// Which properties carry a unit; the class narrows a name that means different things in two classes.
constexpr std::array<UnitRow, 25> kUnits = {{
    {"Win32_DiskDrive", "Size", Unit::DecimalBytes},
    {"", "FreePhysicalMemory", Unit::KiloBytes},
    {"Win32_TemperatureProbe", "UpperThresholdCritical", Unit::TenthsCelsius},
    {"Win32_TemperatureProbe", "UpperThresholdNonCritical", Unit::TenthsCelsius},
    {"Win32_TemperatureProbe", "MinReadable", Unit::TenthsCelsius},
    {"Win32_TemperatureProbe", "NominalReading", Unit::TenthsCelsius},
    {"", "Size", Unit::Bytes},
    {"", "Capacity", Unit::Bytes},
    {"", "AdapterRAM", Unit::Bytes},
    {"", "TotalPhysicalMemory", Unit::Bytes},
    {"", "TotalVisibleMemorySize", Unit::KiloBytes},
    {"", "L2CacheSize", Unit::KiloBytes},
    {"", "L3CacheSize", Unit::KiloBytes},
    {"", "MaxClockSpeed", Unit::MegaHertz},
    {"", "CurrentClockSpeed", Unit::MegaHertz},
    {"Win32_PhysicalMemory", "Speed", Unit::MegaTransfers},
    {"Win32_PhysicalMemory", "ConfiguredClockSpeed", Unit::MegaTransfers},
    {"Win32_NetworkAdapter", "Speed", Unit::BitsPerSecond},
    {"Win32_TemperatureProbe", "CurrentReading", Unit::TenthsCelsius},
    {"Win32_TemperatureProbe", "MaxReadable", Unit::TenthsCelsius},
    {"Win32_Fan", "CurrentReading", Unit::Rpm},
    {"Win32_Fan", "DesiredSpeed", Unit::Rpm},
    {"", "EstimatedChargeRemaining", Unit::Percent},
    {"", "DesignCapacity", Unit::MilliwattHours},
    {"", "FullChargeCapacity", Unit::MilliwattHours},
}};

// Names whose words the splitting rule cannot find.
struct LabelRow {
  // Compared exactly, with case, unlike the names in the unit and code tables.
  std::string_view name;
  std::string_view label;
};
// Without its row, "SMBIOSBIOSVersion" would split only at the V and read "SMBIOSBIOS version";
// likewise "PNPDeviceID" would give "PNP device ID".
constexpr std::array<LabelRow, 4> kLabels = {{
    {"SMBIOSBIOSVersion", "SMBIOS BIOS version"},
    {"PNPDeviceID", "PnP device ID"},
    {"OSArchitecture", "OS architecture"},
    {"NetConnectionID", "Connection name"},
}};

// Properties whose whole numbers are codes with names.
struct CodeRow {
  std::string_view class_name;
  std::string_view property;
  // Points at the first element of the array passed to codes. count is that array's size and
  // bounds every lookup.
  const std::string_view* names;
  std::size_t count;
  std::int64_t first;  // the code of names[0]
};
// N comes from the array's type, so a row's count always matches the length of its names table.
template <std::size_t N>
constexpr CodeRow codes(std::string_view class_name, std::string_view property,
                        const std::array<std::string_view, N>& names, std::int64_t first) {
  return {class_name, property, names.data(), N, first};
}
// The last argument is the code of each table's first name: two tables start at 1 and two at 0.
constexpr std::array<CodeRow, 4> kCodes = {{
    codes("Win32_PhysicalMemory", "SMBIOSMemoryType", wmi::kSmbiosMemoryTypes, 1),
    codes("Win32_SystemEnclosure", "ChassisTypes", wmi::kChassisNames, 1),
    codes("Win32_PhysicalMemory", "FormFactor", wmi::kMemoryFormFactors, 0),
    codes("Win32_SystemSlot", "CurrentUsage", wmi::kSlotUsages, 0),
}};

// Class and property are compared without case. The code must fall in [first, first + count): with
// first 1 and five names, codes 1 to 5 are named, while 0 and 6 fall through to units or the bare
// number.
std::optional<std::string_view> code_name(std::string_view class_name, std::string_view name,
                                          std::int64_t code) {
  for (const CodeRow& row : kCodes)
    if (wmi::iequals(row.class_name, class_name) && wmi::iequals(row.property, name) && code >= row.first &&
        code - row.first < static_cast<std::int64_t>(row.count))
      return row.names[code - row.first];
  return std::nullopt;
}

// Whole values and values of 100 or more print without decimals, the rest with one: 16.0 gives
// "16", 931.32 gives "931.3" and 465.76 gives "466".
std::string fixed(double value, const char* unit) {
  char text[64];
  if (value >= 100 || value == static_cast<long long>(value))
    std::snprintf(text, sizeof text, "%.0f %s", value, unit);
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
  return text;
}

// A size in the largest multiple of `base` it reaches: names[0] for units of base, names[1] for base², ...
std::string bytes_text(double bytes, double base, const std::array<const char*, 4>& names) {
  // Starts at base⁴ and divides down, so the largest multiple the size reaches is the one used.
  double unit = base * base * base * base;
  // i runs from 3 down to 0 while unit falls from base⁴ to base. Tracing 17,179,869,184 bytes in
  // binary: the size is below 1024⁴, so the TiB step fails, and it reaches 1024³, returning "16
  // GiB".
  for (std::size_t i = names.size(); i-- > 0; unit /= base)
    if (bytes >= unit) return fixed(bytes / unit, names[i]);
  // Sizes below one multiple of base stay in bytes: 512 gives "512 bytes".
  return fixed(bytes, "bytes");
}
std::string binary_bytes(double bytes) {
  return bytes_text(bytes, 1024, {"KiB", "MiB", "GiB", "TiB"});
}
std::string decimal_bytes(double bytes) {
  return bytes_text(bytes, 1000, {"kB", "MB", "GB", "TB"});
}

std::string with_unit(Unit unit, std::int64_t v) {
  const double d = static_cast<double>(v);
  switch (unit) {
    case Unit::Bytes:
      return binary_bytes(d);
    case Unit::DecimalBytes:
      return decimal_bytes(d);
    case Unit::KiloBytes:
      // These properties count in KiB, so they are scaled to bytes first: 16,777,216 gives "16
      // GiB".
      return binary_bytes(d * 1024);
    case Unit::MegaHertz:
      return std::to_string(v) + " MHz";
    case Unit::MegaTransfers:
      return std::to_string(v) + " MT/s";
    case Unit::BitsPerSecond:
      // 1,000,000,000 gives "1 Gbit/s"; 100,000,000 gives "100 Mbit/s".
      return d >= 1e9 ? fixed(d / 1e9, "Gbit/s") : fixed(d / 1e6, "Mbit/s");
    case Unit::TenthsCelsius:
      // A reading of 315 gives "31.5 °C".
      return fixed(d / 10, "°C");
    case Unit::Rpm:
      return std::to_string(v) + " rpm";
    case Unit::Percent:
      return std::to_string(v) + " %";
    case Unit::MilliwattHours:
      // 45,000 gives "45 Wh".
      return fixed(d / 1000, "Wh");
  }
  // Reached only when unit holds a value that none of the cases names.
  return std::to_string(v);
}

// Table order decides. Win32_DiskDrive's Size row comes before the catch-all Size row, so disks
// get decimal multiples while every other class's Size gets binary ones.
const UnitRow* unit_of(std::string_view class_name, std::string_view name) {
  for (const UnitRow& row : kUnits)
    if (wmi::iequals(row.property, name) &&
        (row.class_name.empty() || wmi::iequals(row.class_name, class_name)))
      return &row;
  return nullptr;
}

// The cast to unsigned char keeps the <cctype> call defined for bytes above 127, and the same
// holds for the next two helpers.
bool upper(char c) {
  return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool lower(char c) {
  return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// "20230615000000.000000+000" -> "2023-06-15": a date as the firmware and the OS give it.
std::optional<std::string> cim_datetime_text(const std::string& text) {
  // Only the 25-character CIM form with a dot at position 14 passes, and its first 14 characters
  // must all be digits; any other string is shown unchanged.
  if (text.size() != 25 || text[14] != '.') return std::nullopt;
  for (std::size_t i = 0; i < 14; ++i)
    if (!digit(text[i])) return std::nullopt;
  std::string date = text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
  // The time is added only when hours, minutes and seconds are not all zero, and seconds are
  // dropped: "20230615093000.000000+000" gives "2023-06-15 09:30".
  if (text.compare(8, 6, "000000") != 0) date += " " + text.substr(8, 2) + ":" + text.substr(10, 2);
  return date;
}

}  // namespace

std::string property_label(std::string_view name) {
  for (const LabelRow& row : kLabels)
    if (row.name == name) return std::string(row.label);
  // Words start at an upper-case letter after a lower-case one or a digit, or at the last capital of
  // a run that a lower-case letter follows ("MACAddress": "MAC", "Address").
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // "L2CacheSize" breaks before C (after a digit) and before S (after a lower-case letter),
    // giving "L2", "Cache" and "Size".
    const bool starts = i > 0 && upper(c) &&
                        (lower(name[i - 1]) || digit(name[i - 1]) ||
                         (upper(name[i - 1]) && i + 1 < name.size() && lower(name[i + 1])));
    // std::exchange moves the finished word out and leaves word empty for the next one.
    if (starts && !word.empty()) words.push_back(std::exchange(word, {}));
    // Underscores and spaces also end a word and are dropped, so "Cache_Size" splits like
    // "CacheSize".
    if (c == '_' || c == ' ') {
      if (!word.empty()) words.push_back(std::exchange(word, {}));
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  std::string label;
  for (std::size_t w = 0; w < words.size(); ++w) {
    std::string part = words[w];
    // An abbreviation ("MAC", "ID", "L2") stays as it is; other words are lower case after the first.
    bool abbreviation = part.size() > 1;
    // Digits are not lower case, so "L2" counts as an abbreviation and keeps its form:
    // "L2CacheSize" becomes "L2 cache size".
    for (char c : part) abbreviation = abbreviation && !lower(c);
    // The first word keeps its case as written, so the label starts with a capital only when the
    // name does.
    if (!abbreviation && w > 0)
      for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w > 0) label += ' ';
    label += part;
  }
  return label;
}

std::string property_text(std::string_view class_name, std::string_view name, const wmi::Value& value) {
  switch (value.kind) {
    case wmi::Value::Kind::Integer:
      // Codes are tried before units, so a named code never gets a unit suffix.
      if (const auto named = code_name(class_name, name, value.integer)) return std::string(*named);
      if (const UnitRow* row = unit_of(class_name, name)) return with_unit(row->unit, value.integer);
      return std::to_string(value.integer);
    case wmi::Value::Kind::String:
      return cim_datetime_text(value.string).value_or(value.string);
    case wmi::Value::Kind::Boolean:
      return value.boolean ? "Yes" : "No";
    // Each item is formatted with the same class and property, so an array of chassis codes
    // becomes a comma-separated list of names.
    case wmi::Value::Kind::Array: {
      std::string text;
      for (const auto& item : value.items) {
        if (!text.empty()) text += ", ";
        text += property_text(class_name, name, item);
      }
      return text;
    }
    // Null and Missing fall through to the empty string, and the details rows leave empty values
    // out.
    case wmi::Value::Kind::Null:
    case wmi::Value::Kind::Missing:
      break;
  }
  return {};
}

}  // namespace rigview::snapshot
