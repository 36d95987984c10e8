/*
 * Writes a scan's report and snapshot together, and keeps the snapshot being replaced as the
 * previous one after comparing it with the new scan. store_scan locks every distinct target folder
 * and clears stale temporaries. It then reads and parses the old snapshot, stages both new files,
 * copies the old one aside and commits the snapshot before the report. Streams such as standard
 * output take no lock. When the snapshot goes to a stream, no previous snapshot is read, compared
 * or kept.
 */
#include "snapshot/store.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <tuple>

#include "scan/local_host.h"
#include "snapshot/json.h"
#include "util/file_read.h"
#include "util/folder_lock.h"

namespace rigview::snapshot {
namespace {

namespace fs = std::filesystem;

// Standard output, a descriptor or a device: written in place, with nothing to keep, lock or clean.
bool is_stream(const fs::path& file) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  // A path that does not exist yet is no stream, so a new file is staged like a regular one.
  return file == "-" || descriptor_name(file) >= 0 || (fs::exists(status) && !fs::is_regular_file(status));
}

// One lock per folder the two files land in, always taken in the same order so two scans cannot each
// hold one and wait for the other.
std::vector<FolderLock> lock_folders(const ScanFiles& files) {
  // Device and inode identify a folder whatever path reaches it, so two spellings of one folder
  // get a single lock.
  std::vector<std::tuple<dev_t, ino_t, fs::path>> folders;
  for (const fs::path* file : {&files.report, &files.snapshot}) {
    if (is_stream(*file)) continue;
    const fs::path target = write_target(*file);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat st {};
    // A folder that cannot be stat'ed gets no lock.
    if (::stat(folder.c_str(), &st) == 0) folders.emplace_back(st.st_dev, st.st_ino, folder);
  }
  // Sorting fixes the locking order and puts equal device and inode pairs side by side, so the
  // loop below skips duplicates.
  std::sort(folders.begin(), folders.end());
  std::vector<FolderLock> locks;
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (i == 0 || std::get<0>(folders[i]) != std::get<0>(folders[i - 1]) ||
        std::get<1>(folders[i]) != std::get<1>(folders[i - 1]))
      locks.emplace_back(std::get<2>(folders[i]));
  return locks;
}

}  // namespace

fs::path previous_path(const fs::path& snapshot_path) {
  const fs::path name = snapshot_path.filename();
  // "snapshot.rigview.json" gives "previous.rigview.json" beside it. Any other name gets
  // ".previous" before its extension: "scan.json" gives "scan.previous.json".
  if (name == kSnapshotFile) return snapshot_path.parent_path() / kPreviousFile;
  return snapshot_path.parent_path() / (name.stem().string() + ".previous" + name.extension().string());
}

StoreResult store_scan(std::string_view report_text, const Snapshot& snapshot, const ScanFiles& files) {
  StoreResult result;
  // The locks live in this scope, so they are held until store_scan returns.
  const std::vector<FolderLock> locks = lock_folders(files);
  const bool keeps_previous = !is_stream(files.snapshot);
  const fs::path previous = previous_path(files.snapshot);
  if (!is_stream(files.report)) remove_stale_temporaries(files.report);
  if (keeps_previous)
    for (const fs::path& file : {files.snapshot, previous}) remove_stale_temporaries(file);

  // The snapshot being replaced: compared with, and kept as the previous one.
  std::string last;
  std::error_code ec;
  // A missing old snapshot is no error; the first scan simply has nothing to compare with.
  bool had_last = keeps_previous && fs::exists(files.snapshot, ec);
  if (had_last) ec = read_file(files.snapshot, last, kMaxSnapshotBytes, ReadKind::RegularOnly);
  // A read failure clears had_last, so nothing is copied to previous. A file that reads but does
  // not parse is still copied to previous, with compare_error set.
  if (had_last && ec) {
    had_last = false;
    result.compare_error = read_failure(files.snapshot, ec);
  } else if (had_last) {
    const ParseResult parsed = parse_snapshot(last);
    if (parsed.snapshot)
      result.changes = compare(*parsed.snapshot, snapshot);
    else
      result.compare_error =
          "'" + files.snapshot.string() + "' is not a snapshot Rigview can open: " + parsed.error;
  }

  StagedWrite new_snapshot(files.snapshot, to_json(snapshot));
  StagedWrite new_report(files.report, report_text);
  // A staging failure returns before the previous copy is written and before either file is
  // committed.
  for (const StagedWrite* staged : {&new_report, &new_snapshot})
    if (!staged->staged().ok()) {
      result.written = staged->staged();
      return result;
    }
  // A failure to keep the old one is no failure of the scan.
  if (had_last) write_file(previous, last);
  result.written = new_snapshot.commit();
  // The report is committed only after the snapshot's commit succeeds; if the report's commit then
  // fails, the new snapshot is already in place.
  if (result.written.ok()) result.written = new_report.commit();
  return result;
}

HostInfo this_host() {
  return this_host(read_local_host());
}

HostInfo this_host(const LocalHost& host) {
  // The scan time is the current time in UTC, taken when the HostInfo is made.
  return {host.name, host.ip, iso_utc(static_cast<long long>(std::time(nullptr)))};
}

HostInfo scanned_host(ReportScanner& scanner, const LocalHost& local,
                      const std::optional<std::string>& given_name) {
  HostInfo host = this_host(local);
  // A name given by the caller wins over the one the scanner reports, which wins over the local
  // host's name.
  if (given_name)
    host.name = *given_name;
  else if (auto name = scanner.computer_name())
    host.name = std::move(*name);
  return host;
}

}  // namespace rigview::snapshot
