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

// The previous snapshot's file beside a snapshot file: "previous.rigview.json" beside
// "snapshot.rigview.json"; beside any other name, the name with ".previous" before its extension
// ("pc.json": "pc.previous.json"), so that two snapshots in one folder never share it.
std::filesystem::path previous_path(const std::filesystem::path& snapshot_path);

// Where a scan's two files go.
struct ScanFiles {
  std::filesystem::path report;
  std::filesystem::path snapshot;
};

// What storing a scan came to, and what changed since the snapshot it replaced.
struct StoreResult {
  WriteResult written;  // ok when both files are in place; else the first failure, and neither changed
  std::optional<std::vector<PartChange>> changes;  // none: there was no snapshot, or it could not be read
  std::string compare_error;                       // why the last snapshot could not be read
};

// Writes a scan's report text and its snapshot as one. Under a lock on their folders (a second scan
// waits for it), with temporary files that killed scans left there removed: both are written to
// temporary files first, so a failure of either (a full disk) changes neither; then the snapshot being
// replaced is kept as the previous one, the new snapshot renamed into place, and the report last. So the
// files always hold one scan's report and snapshot, or for a moment the new snapshot beside the old
// report, the snapshot holding the new report's lines as well. A link stays a link, its target replaced.
StoreResult store_scan(std::string_view report_text, const Snapshot& snapshot, const ScanFiles& files);

// The host part of a snapshot of a scan just made: this machine's name and address (as read now, or as
// the caller read them before) and the time now.
HostInfo this_host();
HostInfo this_host(const LocalHost& host);
// The host part of a snapshot of the scan `scanner` just made: the name the user gave, else the scanned
// computer's own (a fixture's or a recorded tree's), else this machine's; this machine's address.
HostInfo scanned_host(ReportScanner& scanner, const LocalHost& local,
                      const std::optional<std::string>& given_name = std::nullopt);

}  // namespace rigview::snapshot
