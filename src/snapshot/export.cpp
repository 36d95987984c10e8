/*
 * Turns a snapshot into its export documents. export_document dispatches by format: JSON, GLPI and
 * Prometheus come straight from the snapshot, while text and HTML first build the hardware tree
 * and walk it. During that walk each node's part comes from child_parts, whose results line up
 * index by index with the node's children. kFormats is the one table behind both the format names
 * and the file suffixes.
 */
#include "snapshot/export.h"

#include <array>

#include "model/slot_switches.h"
#include "snapshot/export_glpi.h"
#include "snapshot/export_prometheus.h"
#include "snapshot/json.h"
#include "snapshot/node_details.h"
#include "snapshot/open.h"
#include "tree/categories.h"
#include "util/base64.h"
#include "util/html.h"
#include "util/text.h"

namespace rigview::snapshot {
namespace {

struct FormatRow {
  std::string_view name;
  ExportFormat format;
  std::string_view suffix;
};
// Both lookups below scan this table in order, and names match exactly, so "HTML" is not a format.
constexpr std::array<FormatRow, 5> kFormats = {{
    {"html", ExportFormat::Html, ".html"},
    {"json", ExportFormat::Json, ".rigview.json"},
    {"text", ExportFormat::Text, ".txt"},
    {"glpi", ExportFormat::Glpi, ".glpi.json"},
    {"prometheus", ExportFormat::Prometheus, ".prom"},
}};

// A node's lines and its subtree's; `part` is what the node stands for (its parent worked that out for
// all its children at once).
void node_lines(const Snapshot& snapshot, const HardwareTree& tree, int node, const NodePart& part, int depth,
                std::string& out) {
  const TreeNode& n = tree.node(node);
  // Each level indents two blanks, and a part's detail rows go four blanks further in, under its
  // line.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out += indent + printable_text(n.text) + "\n";
  if (part.instance) {
    for (const DetailRow& row : instance_details(part.section->class_name, *part.instance))
      out += indent + "    " + printable_text(row.label) + ": " + printable_text(row.value) + "\n";
  }
  // parts is read by the child's index, so its entries must line up with n.children.
  const auto parts = child_parts(snapshot, tree, node);
  for (std::size_t i = 0; i < n.children.size(); ++i)
    node_lines(snapshot, tree, n.children[i], parts[i], depth + 1, out);
}

// Printed pages keep a category together where they can. The print colour adjustment keeps the
// dark background of the category headings on paper.
constexpr std::string_view kStyle = R"(
body { font-family: "DejaVu Sans", "Noto Sans", Arial, sans-serif; color: #1d2327; margin: 2em auto; max-width: 60em; padding: 0 1em; }
header { border-bottom: 3px solid #0b3448; margin-bottom: 1em; }
h1 { margin: 0 0 .2em; font-size: 1.8em; }
.meta { color: #50575e; margin: 0 0 .8em; }
figure { margin: 0 0 1.5em; text-align: center; }
figure img { max-width: 100%; border: 1px solid #c3c4c7; }
figcaption { color: #50575e; font-size: .9em; }
section.category { break-inside: avoid-page; margin-bottom: 1.2em; }
h2 { font-size: 1.2em; background: #0b3448; color: #fff; padding: .25em .5em; margin: 0 0 .4em; }
h3 { font-size: 1em; margin: .6em 0 .2em; }
.none { color: #8c8f94; font-style: italic; margin: .2em 0; }
table { border-collapse: collapse; width: 100%; margin-bottom: .4em; break-inside: avoid; }
th, td { text-align: left; padding: .15em .5em; border-bottom: 1px solid #e0e0e0; vertical-align: top; }
th { width: 35%; font-weight: normal; color: #50575e; }
@media print { body { margin: 0; max-width: none; } h2 { -webkit-print-color-adjust: exact; print-color-adjust: exact; } }
)";

}  // namespace

std::optional<ExportFormat> parse_export_format(std::string_view name) {
  for (const FormatRow& row : kFormats)
    if (row.name == name) return row.format;
  return std::nullopt;
}

std::string_view export_suffix(ExportFormat format) {
  for (const FormatRow& row : kFormats)
    if (row.format == format) return row.suffix;
  return {};
}

std::string node_text(const Snapshot& snapshot, const HardwareTree& tree, int node) {
  std::string out;
  // A node outside the tree gives an empty string. The starting node's part comes from node_part,
  // because no parent call hands it in.
  if (node >= 0 && static_cast<std::size_t>(node) < tree.size())
    node_lines(snapshot, tree, node, node_part(snapshot, tree, node), 0, out);
  return out;
}

std::string export_text(const Snapshot& snapshot, const HardwareTree& tree) {
  std::string out = "Hardware report of " + printable_text(snapshot.host_name) + "\n";
  out += "Address: " + printable_text(snapshot.host_address) + "\n";
  out += "Scanned: " + printable_text(snapshot.scanned_at) + "\n";
  // An empty program leaves its line out entirely.
  if (!snapshot.program.empty()) out += "Program: " + printable_text(snapshot.program) + "\n";
  out += "\n";
  for (const int root : tree.roots()) out += node_text(snapshot, tree, root);
  return out;
}

std::string export_html(const Snapshot& snapshot, const HardwareTree& tree, std::string_view picture_png) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>Hardware report of " + html_escape(snapshot.host_name) + "</title>\n";
  out += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n<header>\n";
  out += "<h1>" + html_escape(snapshot.host_name) + "</h1>\n<p class=\"meta\">";
  out += "Address " + html_escape(snapshot.host_address) + " &middot; scanned " +
         html_escape(snapshot.scanned_at);
  if (!snapshot.program.empty()) out += " &middot; " + html_escape(snapshot.program);
  out += "</p>\n</header>\n";
  // The PNG goes inline as a base64 data URI, so the page needs no other file; an empty picture
  // means no figure.
  if (!picture_png.empty()) {
    out +=
        "<figure><img alt=\"The virtual PC with the parts that were found lit\" src=\"data:image/png;base64,";
    out += base64(picture_png);
    out += "\"><figcaption>The virtual PC: the parts that were found are lit.</figcaption></figure>\n";
  }
  // Only two levels below each root are drawn: the roots' children become category sections, and
  // their children become parts, each with its detail table.
  for (const int root : tree.roots())
    for (const int category : tree.node(root).children) {
      const TreeNode& c = tree.node(category);
      out += "<section class=\"category\">\n<h2>" + html_escape(c.text) + "</h2>\n";
      const auto parts = child_parts(snapshot, tree, category);
      for (std::size_t i = 0; i < c.children.size(); ++i) {
        const TreeNode& p = tree.node(c.children[i]);
        // A part drawn with the not-detected image becomes a grey italic note with no heading or
        // table.
        if (p.image == kNotDetectedImage) {
          out += "<p class=\"none\">" + html_escape(p.text) + "</p>\n";
          continue;
        }
        out += "<h3>" + html_escape(p.text) + "</h3>\n";
        const NodePart& found = parts[i];
        // A node without an instance, or one whose details are empty, keeps its heading but gets
        // no table.
        if (!found.instance) continue;
        const auto rows = instance_details(found.section->class_name, *found.instance);
        if (rows.empty()) continue;
        out += "<table>\n";
        for (const DetailRow& row : rows)
          out += "<tr><th>" + html_escape(row.label) + "</th><td>" + html_escape(row.value) + "</td></tr>\n";
        out += "</table>\n";
      }
      out += "</section>\n";
    }
  out += "</body>\n</html>\n";
  return out;
}

std::string export_document(const Snapshot& snapshot, ExportFormat format,
                            const std::function<std::string()>& picture) {
  // These three formats work on the snapshot alone and never build the tree or ask for the
  // picture.
  if (format == ExportFormat::Json) return to_json(snapshot);
  if (format == ExportFormat::Glpi) return export_glpi(snapshot);
  if (format == ExportFormat::Prometheus) return export_prometheus(snapshot);
  InventoryState inventory;
  // build_from_snapshot needs slot switches to write to, and they are thrown away here.
  SlotSwitches unlit;  // the document draws no model; a picture is the caller's
  build_from_snapshot(snapshot, inventory, unlit);
  if (format == ExportFormat::Text) return export_text(snapshot, inventory.tree);
  // Every format but Html has returned by this point, and the picture callable runs only here, and
  // only when it is set.
  return export_html(snapshot, inventory.tree, picture ? picture() : std::string());
}

}  // namespace rigview::snapshot
