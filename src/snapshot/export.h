#pragma once
// A snapshot written for people: plain text, or one self-contained, printable HTML page with the tree,
// every part's details and a picture of the virtual PC. (JSON export is the snapshot file itself.) And
// for the systems administrators already run: the GLPI inventory format and a node_exporter textfile.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "snapshot/snapshot.h"
#include "tree/hardware_tree.h"

namespace rigview::snapshot {

enum class ExportFormat { Html, Json, Text, Glpi, Prometheus };

// "html", "json", "text", "glpi", "prometheus"; none for anything else.
std::optional<ExportFormat> parse_export_format(std::string_view name);
// The usual file name ending: ".html", ".rigview.json", ".txt", ".glpi.json", ".prom".
std::string_view export_suffix(ExportFormat format);

// A node and everything below it, indented two blanks a level, each part followed by its details. In
// this and export_text, control characters of the snapshot's texts are spaces (see printable_text).
std::string node_text(const Snapshot& snapshot, const HardwareTree& tree, int node);

// The whole report as text: a header (host, address, time of the scan, program), then the tree.
std::string export_text(const Snapshot& snapshot, const HardwareTree& tree);

// The whole report as HTML; the picture (PNG bytes) is embedded when there is one.
std::string export_html(const Snapshot& snapshot, const HardwareTree& tree, std::string_view picture_png);

// The document of an export: the snapshot's JSON, GLPI's JSON, the textfile, or the text or HTML of the
// tree built from it.
// `picture` is asked for the PNG only for an HTML page (none: no picture). Anonymize the snapshot first
// when that is wanted: the tree's texts come from it too.
std::string export_document(const Snapshot& snapshot, ExportFormat format,
                            const std::function<std::string()>& picture = {});

}  // namespace rigview::snapshot
