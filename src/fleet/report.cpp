/*
 * Turns a Fleet into a Report and renders it as aligned text, one HTML page or JSON. The Report
 * holds one Summary per host at the same index, plus the flags from find_flags. Every renderer
 * walks fleet.hosts and summaries together by index, so the two vectors must stay parallel. Text
 * and HTML take their cells from the one kColumns list. exit_status ranks any Trouble flag above
 * the other flag kinds.
 */
#include "fleet/report.h"

#include <map>

#include <nlohmann/json.hpp>

#include "util/html.h"
#include "util/text.h"

namespace rigview::fleet {
namespace {

std::string join(const std::vector<std::string>& items) {
  std::string out;
  // An empty item at the start leaves out empty, so no separator follows it: {"", "a"} gives "a".
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string age_text(const Host& host, long long now) {
  if (!host.current) return "-";
  const auto at = parse_iso_utc(host.current->scanned_at);
  if (!at) return "?";
  // Whole units are truncated. For example, 59 s gives "0 min", 90000 s gives "25 h" (under two
  // days), and 200000 s gives "2 d".
  const long long s = now - *at;
  if (s < 0) return "future";
  if (s < 3600) return std::to_string(s / 60) + " min";
  if (s < 2 * 86400) return std::to_string(s / 3600) + " h";
  return std::to_string(s / 86400) + " d";
}

std::string identity_text(const Host& host) {
  if (!host.current) return "-";
  const snapshot::Identity& id = host.current->identity;
  // The cell shows the first 12 characters of the machine id, else the whole system UUID.
  if (!id.machine.empty()) return id.machine.substr(0, 12);
  if (!id.system_uuid.empty()) return id.system_uuid;
  return "-";
}

std::string disks_text(const Summary& s) {
  std::vector<std::string> parts;
  // A disk of unknown size (0 bytes) shows only its model.
  for (const Disk& d : s.disks) parts.push_back(d.bytes ? decimal_size(d.bytes) + " " + d.model : d.model);
  return join(parts);
}

// Each cell is a plain function pointer; the captureless lambdas in kColumns convert to it.
struct Column {
  std::string_view header;
  std::string (*cell)(const Host&, const Summary&, long long now);
};
const Column kColumns[] = {
    {"Host", [](const Host& h, const Summary&, long long) { return h.name; }},
    {"Identity", [](const Host& h, const Summary&, long long) { return identity_text(h); }},
    {"Age", [](const Host& h, const Summary&, long long now) { return age_text(h, now); }},
    {"Processor", [](const Host&, const Summary& s, long long) { return s.processor; }},
    {"Memory", [](const Host&, const Summary& s,
                  long long) { return s.memory_bytes ? binary_size(s.memory_bytes) : ""; }},
    {"Disks", [](const Host&, const Summary& s, long long) { return disks_text(s); }},
    {"Graphics", [](const Host&, const Summary& s, long long) { return join(s.graphics); }},
    {"Network", [](const Host&, const Summary& s, long long) { return join(s.network); }},
    {"OS", [](const Host&, const Summary& s, long long) { return s.os; }},
    {"Board", [](const Host&, const Summary& s, long long) { return s.board; }},
    {"Firmware", [](const Host&, const Summary& s, long long) { return s.firmware; }},
};

// Indexes summaries by host position, which relies on make_report filling exactly one summary per
// host.
std::vector<std::vector<std::string>> cells(const Report& r) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < r.fleet.hosts.size(); ++i) {
    auto& row = rows.emplace_back();
    for (const Column& c : kColumns) row.push_back(c.cell(r.fleet.hosts[i], r.summaries[i], r.now));
  }
  return rows;
}

std::string flag_line(const Flag& f) {
  return "[" + std::string(kind_name(f.kind)) + "] " + f.text;
}

// Flags come first, each with its details indented four spaces, then the table. Cells are made
// printable before widths are measured, so padding counts the bytes actually printed.
std::string render_text(const Report& r) {
  std::string out;
  for (const Flag& f : r.flags) {
    out += printable_text(flag_line(f)) + "\n";
    for (const auto& d : f.details) out += "    " + printable_text(d) + "\n";
  }
  if (r.flags.empty()) out += "Nothing flagged.\n";
  out += "\n";
  auto rows = cells(r);
  std::vector<std::size_t> widths;
  for (const Column& c : kColumns) widths.push_back(c.header.size());
  for (auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i] = printable_text(row[i]);
      widths[i] = std::max(widths[i], row[i].size());
    }
  const auto line = [&](const auto& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string value(values[i]);
      text += value;
      // Every column but the last is padded to its width plus two spaces. For width 8 and "web1",
      // that is 8-4+2 = 6 spaces. The subtraction cannot underflow because widths were taken over
      // the headers and every cell.
      if (i + 1 < values.size()) text += std::string(widths[i] - value.size() + 2, ' ');
    }
    out += text + "\n";
  };
  std::vector<std::string_view> headers;
  for (const Column& c : kColumns) headers.push_back(c.header);
  line(headers);
  for (const auto& row : rows) line(row);
  return out;
}

// Anchors are 1-based: the host at index 0 is "host-1".
std::string anchor(std::size_t index) {
  return "host-" + std::to_string(index + 1);
}

std::string render_html(const Report& r) {
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < r.fleet.hosts.size(); ++i) index[r.fleet.hosts[i].name] = i;
  // A row is highlighted when any flag names its host; flag names missing from the fleet are
  // ignored.
  std::vector<bool> flagged(r.fleet.hosts.size(), false);
  for (const Flag& f : r.flags)
    for (const auto& h : f.hosts)
      if (auto it = index.find(h); it != index.end()) flagged[it->second] = true;

  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Fleet "
      "inventory</title>\n"
      "<style>body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse;font-size:90%}"
      "th,td{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}"
      "tr.flagged{background:#fff3cd}li.trouble,li.failed{color:#a00}ul.details{font-family:monospace}"
      "</style>\n</head>\n<body>\n<h1>Fleet inventory</h1>\n";
  out += "<p>" + std::to_string(r.fleet.hosts.size()) + " hosts, " + std::to_string(r.flags.size()) +
         " flags</p>\n<h2>Flags</h2>\n";
  if (r.flags.empty())
    out += "<p>Nothing flagged.</p>\n";
  else {
    out += "<ul class=\"flags\">\n";
    for (const Flag& f : r.flags) {
      // The kind's name doubles as the CSS class, which is what li.trouble and li.failed style.
      out += "<li class=\"" + std::string(kind_name(f.kind)) + "\">" + html_escape(flag_line(f));
      if (!f.hosts.empty()) {
        out += " (";
        for (std::size_t k = 0; k < f.hosts.size(); ++k) {
          const auto it = index.find(f.hosts[k]);
          if (k) out += ", ";
          // Hosts in the fleet link to their row's anchor; unknown names stay as plain escaped
          // text.
          out += it == index.end()
                     ? html_escape(f.hosts[k])
                     : "<a href=\"#" + anchor(it->second) + "\">" + html_escape(f.hosts[k]) + "</a>";
        }
        out += ")";
      }
      if (!f.details.empty()) {
        out += "<ul class=\"details\">";
        for (const auto& d : f.details) out += "<li>" + html_escape(d) + "</li>";
        out += "</ul>";
      }
      out += "</li>\n";
    }
    out += "</ul>\n";
  }
  out += "<h2>Hosts</h2>\n<table>\n<tr>";
  for (const Column& c : kColumns) out += "<th>" + std::string(c.header) + "</th>";
  out += "</tr>\n";
  const auto rows = cells(r);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Host& h = r.fleet.hosts[i];
    out += "<tr id=\"" + anchor(i) + "\"" + (flagged[i] ? " class=\"flagged\"" : "") + ">";
    for (std::size_t c = 0; c < rows[i].size(); ++c) {
      // Only hosts with a current snapshot link to their own page, since only they have one.
      if (c == 0 && h.current)
        out += "<td><a href=\"" + html_escape(report_link(h.name)) + "\">" + html_escape(rows[i][c]) +
               "</a></td>";
      else
        out += "<td>" + html_escape(rows[i][c]) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}

// Identity and summary fields appear only for hosts with a current snapshot; failure and trouble
// appear only when non-empty.
std::string render_json(const Report& r) {
  using Json = nlohmann::ordered_json;
  Json hosts = Json::array();
  for (std::size_t i = 0; i < r.fleet.hosts.size(); ++i) {
    const Host& h = r.fleet.hosts[i];
    const Summary& s = r.summaries[i];
    Json host = {{"host", h.name}, {"file", h.file.string()}};
    if (h.current) {
      const auto& id = h.current->identity;
      host["host_name"] = h.current->host_name;
      host["identity"] = {{"machine", id.machine},
                          {"system_uuid", id.system_uuid},
                          {"board_serial", id.board_serial},
                          {"hypervisor", id.hypervisor}};
      host["scanned_at"] = h.current->scanned_at;
      host["processor"] = s.processor;
      host["memory_bytes"] = s.memory_bytes;
      Json disks = Json::array();
      for (const Disk& d : s.disks)
        disks.push_back({{"model", d.model}, {"serial", d.serial}, {"bytes", d.bytes}});
      host["disks"] = std::move(disks);
      host["graphics"] = s.graphics;
      host["network"] = s.network;
      host["os"] = s.os;
      host["board"] = s.board;
      host["firmware"] = s.firmware;
    }
    if (!h.failure.empty()) host["failure"] = h.failure;
    if (!h.trouble.empty()) host["trouble"] = h.trouble;
    hosts.push_back(std::move(host));
  }
  Json flags = Json::array();
  for (const Flag& f : r.flags)
    flags.push_back(
        {{"kind", kind_name(f.kind)}, {"hosts", f.hosts}, {"text", f.text}, {"details", f.details}});
  Json doc = {{"hosts", std::move(hosts)}, {"flags", std::move(flags)}, {"status", exit_status(r)}};
  // With the replace handler, invalid UTF-8 in any string is written as U+FFFD instead of making
  // dump throw.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

Report make_report(Fleet fleet, const FlagOptions& options) {
  Report r;
  r.now = options.now;
  r.fleet = std::move(fleet);
  r.summaries.reserve(r.fleet.hosts.size());
  // A host without a current snapshot gets an empty Summary, keeping indices aligned with hosts.
  // Flags are found only after the summaries exist.
  for (const Host& h : r.fleet.hosts) r.summaries.push_back(h.current ? summarize(*h.current) : Summary{});
  r.flags = find_flags(r.fleet, r.summaries, options);
  return r;
}

int exit_status(const Report& report) {
  // One Trouble flag gives 2 whatever else is flagged.
  for (const Flag& f : report.flags)
    if (f.kind == FlagKind::Trouble) return 2;
  return report.flags.empty() ? 0 : 1;
}

std::optional<Format> parse_format(std::string_view name) {
  if (name == "text") return Format::Text;
  if (name == "html") return Format::Html;
  if (name == "json") return Format::Json;
  return std::nullopt;
}

std::string render(const Report& report, Format format) {
  switch (format) {
    case Format::Html:
      return render_html(report);
    case Format::Json:
      return render_json(report);
    case Format::Text:
      break;
  }
  // Text is both the Text case and what any other value falls through to.
  return render_text(report);
}

// Appends ".html" first, then percent-encodes every byte outside the unreserved set of URIs. For
// example, "web 1" becomes "web%201.html".
std::string report_link(std::string_view host) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : std::string(host) + ".html") {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~')
      out += c;
    else {
      out += '%';
      // The high nibble goes first, in uppercase hex.
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

}  // namespace rigview::fleet
