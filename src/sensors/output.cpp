/*
 * Turns the monitor's rows into four outputs: an aligned text table, CSV rows, one-line JSON
 * documents and Prometheus gauges. Each writer walks the rows in order and reads a row's source,
 * last value and statistics. Minimum and maximum are written only once stats.count is above zero,
 * because Statistics holds zeros until its first add. Every number goes through to_chars, so the
 * text does not depend on the locale. Output for a person is rounded to the unit's decimals, while
 * machine-read output uses the shortest text that reads back to the same double.
 */
#include "sensors/output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

#include "scan/linux/sysroot.h"
#include "util/prometheus_label.h"
#include "util/text.h"

namespace rigview::sensors {
namespace {

// The names parse_format accepts; matching is exact and case-sensitive, so "JSON" gives no format.
constexpr std::array<std::pair<std::string_view, Format>, 4> kFormats = {
    {{"text", Format::Text},
     {"csv", Format::Csv},
     {"json", Format::Json},
     {"prometheus", Format::Prometheus}}};

// Numbers are written the same whatever the locale: a log read elsewhere must parse.
std::string fixed(double value, int decimals) {
  char buffer[64];
  // With a precision in fixed form, 42.36 at one decimal becomes "42.4". A value too long for 64
  // characters, such as 1e300 written in full, makes to_chars fail, and the cell shows "?".
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

std::string shortest(double value) {
  char buffer[64];
  // Without a format, to_chars writes the shortest text that reads back exactly: 0.1 stays "0.1",
  // and 1e6 becomes "1e+06" because that is shorter than "1000000".
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("NaN");
}

std::string shown(const std::optional<double>& value, Unit unit) {
  // A missing value shows as "-". Otherwise it uses the unit's decimals, so 0.83 volts at three
  // decimals becomes "0.830".
  return value ? fixed(*value, unit_decimals(unit)) : "-";
}

std::string sensor_name(const Source& s) {
  return s.chip + " " + s.label;
}

// Columns a terminal gives a UTF-8 text: one per character.
std::size_t columns(std::string_view text) {
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so "°C", which is three bytes,
  // takes two columns.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string csv_field(std::string_view text) {
  const std::string safe = printable_text(text);
  // Text with no comma, no quote and no surrounding whitespace is written bare. Anything else is
  // quoted with inner quotes doubled, so a"b becomes "a""b".
  if (safe.find_first_of(",\"") == std::string::npos && trim_whitespace(safe) == safe) return safe;
  std::string out = "\"";
  for (char c : safe) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + '"';
}

std::string csv_number(const std::optional<double>& value) {
  // A missing value is an empty field; values use the shortest exact form, so a log keeps full
  // precision.
  return value ? shortest(*value) : "";
}

nlohmann::json json_number(const std::optional<double>& value) {
  // A missing value becomes JSON null rather than a number.
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Prometheus wants base units: each unit's metric name and the factor to it.
struct Metric {
  std::string_view name;
  double factor;
};
// Converts to the base unit: 3200 MHz becomes 3.2e9 hertz, 45 percent becomes a ratio of 0.45, and
// 50 Wh becomes 180000 joules. Other units keep their own name with a factor of 1, so Joule
// readings share the "joules" family with converted watt-hours.
Metric metric_of(Unit unit) {
  switch (unit) {
    case Unit::Megahertz:
      return {"hertz", 1e6};
    case Unit::Percent:
      return {"ratio", 0.01};
    case Unit::WattHour:
      return {"joules", 3600};
    case Unit::AmpereHour:
      return {"coulombs", 3600};
    default:
      return {unit_name(unit), 1};
  }
}

}  // namespace

// Returns nullopt for any name not in kFormats.
std::optional<Format> parse_format(std::string_view name) {
  for (const auto& [text, format] : kFormats)
    if (text == name) return format;
  return std::nullopt;
}

std::string limits_text(const Source& s) {
  std::string out;
  // Pointers to the three optionals keep them in order low, high, crit without copying. A Celsius
  // source with only max 80 and crit 100 gives "high 80.0, crit 100.0", and a source with no
  // limits gives "".
  const std::array<std::pair<const char*, const std::optional<double>*>, 3> limits = {
      {{"low", &s.limits.min}, {"high", &s.limits.max}, {"crit", &s.limits.crit}}};
  for (const auto& [name, value] : limits)
    if (*value)
      out += (out.empty() ? "" : ", ") + std::string(name) + " " + fixed(**value, unit_decimals(s.unit));
  return out;
}

std::string text_table(const std::vector<Row>& rows) {
  // Every cell, header included, is built before anything is written, so each column's width can
  // be taken over all lines.
  std::vector<std::array<std::string, 7>> table;
  table.push_back({"PART", "SENSOR", "VALUE", "MIN", "MAX", "AVERAGE", "LIMITS"});
  for (const Row& r : rows) {
    const Source& s = r.source;
    const std::string unit(unit_symbol(s.unit));
    // Before the first reading, min and max are placeholder zeros and show as "-"; average()
    // already returns nullopt in that case.
    const bool seen = r.stats.count > 0;
    table.push_back({printable_text(s.part.display()), printable_text(sensor_name(s)),
                     r.value ? shown(r.value, s.unit) + (unit.empty() ? "" : " " + unit) : "-",
                     seen ? shown(r.stats.min, s.unit) : "-", seen ? shown(r.stats.max, s.unit) : "-",
                     shown(r.stats.average(), s.unit), printable_text(limits_text(s))});
  }
  std::array<std::size_t, 7> width{};
  for (const auto& line : table)
    for (std::size_t i = 0; i < line.size(); ++i) width[i] = std::max(width[i], columns(line[i]));
  std::string out;
  for (const auto& line : table) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Numbers to the right, names to the left.
      const std::string pad(width[i] - columns(line[i]), ' ');
      // Columns 2 to 5 (VALUE, MIN, MAX, AVERAGE) are right-aligned; the others are left-aligned,
      // and the last column gets no padding.
      const bool number = i >= 2 && i <= 5;
      text += number ? pad + line[i] : line[i] + (i + 1 < line.size() ? pad : "");
      if (i + 1 < line.size()) text += "  ";
    }
    // A row whose last cells are empty would otherwise end in padding and the two-space gaps.
    text.erase(text.find_last_not_of(' ') + 1);
    out += text + '\n';
  }
  return out;
}

std::string csv_header() {
  // The field order here must match the order csv_rows writes its fields.
  return "time,part,chip,sensor,value,unit,min,max,average,low,high,critical\n";
}

std::string csv_rows(const std::vector<Row>& rows, std::string_view time) {
  std::string out;
  for (const Row& r : rows) {
    const Source& s = r.source;
    const bool seen = r.stats.count > 0;
    // The unit name comes from the fixed unit table and is written unquoted. Min and max stay
    // empty until the first reading.
    out += csv_field(time) + ',' + csv_field(s.part.display()) + ',' + csv_field(s.chip) + ',' +
           csv_field(s.label) + ',' + csv_number(r.value) + ',' + std::string(unit_name(s.unit)) + ',' +
           csv_number(seen ? std::optional(r.stats.min) : std::nullopt) + ',' +
           csv_number(seen ? std::optional(r.stats.max) : std::nullopt) + ',' +
           csv_number(r.stats.average()) + ',' + csv_number(s.limits.min) + ',' + csv_number(s.limits.max) +
           ',' + csv_number(s.limits.crit) + '\n';
  }
  return out;
}

std::string json_line(const std::vector<Row>& rows, std::string_view time) {
  nlohmann::json readings = nlohmann::json::array();
  for (const Row& r : rows) {
    const Source& s = r.source;
    const bool seen = r.stats.count > 0;
    readings.push_back({
        {"part", {{"kind", part_kind_name(s.part.kind)}, {"id", s.part.id}, {"model", s.part.model}}},
        {"chip", s.chip},
        {"sensor", s.label},
        {"unit", unit_name(s.unit)},
        {"value", json_number(r.value)},
        {"min", json_number(seen ? std::optional(r.stats.min) : std::nullopt)},
        {"max", json_number(seen ? std::optional(r.stats.max) : std::nullopt)},
        {"average", json_number(r.stats.average())},
        {"limits",
         {{"low", json_number(s.limits.min)},
          {"high", json_number(s.limits.max)},
          {"critical", json_number(s.limits.crit)}}},
    });
  }
  const nlohmann::json doc = {{"time", time}, {"readings", std::move(readings)}};
  // An indent of -1 puts the document on one line. The replace handler turns invalid UTF-8 from
  // sysfs strings into U+FFFD instead of throwing.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::string prometheus_text(const std::vector<Row>& rows) {
  std::vector<const Row*> valued;
  // Rows without a value are left out entirely.
  for (const Row& r : rows)
    if (r.value) valued.push_back(&r);
  // Grouping rows by metric name lets HELP and TYPE be written once per family, with all its
  // samples together. stable_sort keeps the rows' order within each family.
  std::stable_sort(valued.begin(), valued.end(), [](const Row* a, const Row* b) {
    return metric_of(a->source.unit).name < metric_of(b->source.unit).name;
  });
  std::string out;
  // The family being written. It starts empty, and no metric name is empty, so the first row
  // always writes the headers.
  std::string_view family;
  for (const Row* r : valued) {
    const Source& s = r->source;
    const Metric metric = metric_of(s.unit);
    const std::string name = "rigview_sensor_" + std::string(metric.name);
    if (metric.name != family) {
      family = metric.name;
      out += "# HELP " + name + " Live sensor reading, in " + std::string(metric.name) + ".\n";
      out += "# TYPE " + name + " gauge\n";
    }
    out += name + "{kind=\"" + std::string(part_kind_name(s.part.kind)) + "\",part=\"" +
           prometheus_label(s.part.display()) + "\",chip=\"" + prometheus_label(s.chip) + "\",sensor=\"" +
           prometheus_label(s.label) + "\",file=\"" + prometheus_label(s.file) + "\"} " +
           shortest(*r->value * metric.factor) + '\n';
  }
  return out;
}

}  // namespace rigview::sensors
