#pragma once
// A snapshot as a node_exporter textfile (Prometheus text format 0.0.4): one info series for the host and
// one a part, with numeric series for counts, sizes and sensor readings. node_exporter reads every
// "*.prom" file of its folder while the file may be replaced: write it atomically.
#include <string>
#include <string_view>

#include "snapshot/snapshot.h"

namespace rigview::snapshot {

std::string export_prometheus(const Snapshot& snapshot);

}  // namespace rigview::snapshot
