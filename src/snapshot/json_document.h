#pragma once
// A snapshot held inside a larger JSON document (an Ansible result), read by the snapshot file's reader.
#include <nlohmann/json.hpp>

#include "snapshot/json.h"

namespace rigview::snapshot {

// The snapshot an already parsed JSON value holds, or what is wrong with it.
ParseResult snapshot_from_json(const nlohmann::ordered_json& document);

}  // namespace rigview::snapshot
