#pragma once
// The snapshots a scan leaves beside its report: the new one, and the one before it for comparing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scan/local_host.h"
#include "scan/repwmi.h"
#include "snapshot/capture.h"
#include "snapshot/diff.h"
#include "snapshot/snapshot.h"
#include "util/file_write.h"

namespace rigview::snapshot {

// The previous snapshot's file beside a snapshot file: "previous.rigview.json" in the same folder.
std::filesystem::path previous_path(const std::filesystem::path& snapshot_path);

// Keeps the snapshot at `path` (if any) as the previous one, then writes `snapshot` there atomically.
// A failure to keep the old one is no failure of the scan; a failure to write the new one is.
WriteResult store_snapshot(const Snapshot& snapshot, const std::filesystem::path& path);

// store_snapshot, and what changed since the snapshot it replaces.
struct StoreResult {
  WriteResult written;
  std::optional<std::vector<PartChange>> changes;  // none: there was no snapshot, or it could not be read
  std::string compare_error;                       // why the last snapshot could not be read
};
StoreResult store_and_compare(const Snapshot& snapshot, const std::filesystem::path& path);

// The host part of a snapshot of a scan just made: this machine's name and address (as read now, or as
// the caller read them before) and the time now.
HostInfo this_host();
HostInfo this_host(const LocalHost& host);
// The host part of a snapshot of the scan `scanner` just made: the name the user gave, else the scanned
// computer's own (a fixture's or a recorded tree's), else this machine's; this machine's address.
HostInfo scanned_host(ReportScanner& scanner, const LocalHost& local,
                      const std::optional<std::string>& given_name = std::nullopt);

}  // namespace rigview::snapshot
