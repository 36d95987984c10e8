#pragma once
// The fleet table: every host of a folder with its summary, and the flags over all of them, written as
// text, one HTML page or JSON.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fleet/flags.h"
#include "fleet/read.h"
#include "fleet/summary.h"

namespace rigview::fleet {

struct Report {
  Fleet fleet;
  std::vector<Summary> summaries;  // one a host
  std::vector<Flag> flags;
  long long now = 0;
};

Report make_report(Fleet fleet, const FlagOptions& options);

// 0 when nothing is flagged, 1 when something is, 2 when a file or the folder could not be read.
int exit_status(const Report& report);

enum class Format { Text, Html, Json };
std::optional<Format> parse_format(std::string_view name);

// The flags first, then one row a host. The page links each host to "<host>.html" beside it.
std::string render(const Report& report, Format format);

// The page's link to a host's own report: its name, percent-encoded where a URL needs it.
std::string report_link(std::string_view host);

}  // namespace rigview::fleet
