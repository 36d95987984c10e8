#pragma once
// The snapshot file: JSON, described by data/schema/rigview-snapshot.schema.json.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "snapshot/snapshot.h"
#include "util/file_write.h"

namespace rigview::snapshot {

// Larger files are refused unread: a real machine's snapshot is a few hundred kilobytes.
inline constexpr std::size_t kMaxSnapshotBytes = 64u << 20;

// The snapshot as JSON text, indented, properties in the order the scan read them.
std::string to_json(const Snapshot& snapshot);

// A snapshot, or what is wrong with the text (without the file's name).
struct ParseResult {
  std::optional<Snapshot> snapshot;
  std::string error;
};
ParseResult parse_snapshot(std::string_view text);

// Reads and parses a snapshot file; the error names the file and what is wrong with it.
ParseResult read_snapshot(const std::filesystem::path& path);

// Writes the snapshot atomically ("-" is standard output).
WriteResult write_snapshot(const Snapshot& snapshot, const std::filesystem::path& path);

}  // namespace rigview::snapshot
