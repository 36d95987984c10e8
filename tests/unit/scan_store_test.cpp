// Storing a scan: its report and snapshot change together, a link stays a link, each snapshot name has
// its own previous one, a second scan waits for the first, and killed scans' temporary files go.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "scratch_folder.h"
#include "snapshot/json.h"
#include "snapshot/store.h"
#include "util/folder_lock.h"

namespace rigview::test {
namespace {

namespace fs = std::filesystem;
using snapshot::Snapshot;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the names directly in the folder as a sorted set, so tests compare the whole folder,
// leftover temporaries included.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// One Disk Drive section whose first value carries the host name, so each stored scan has distinct
// content.
Snapshot scan_of(const std::string& host) {
  Snapshot s;
  s.host_name = host;
  snapshot::Section disks;
  disks.label = "Disk Drive";
  disks.count = 1;
  disks.values = {host + " disk", "IDE"};
  s.sections = {disks};
  return s;
}

// Stores the report text made from the same snapshot, so both files describe one scan and a test
// can compare either against it.
snapshot::StoreResult store(const Snapshot& s, const snapshot::ScanFiles& files) {
  return snapshot::store_scan(snapshot::report_text(s), s, files);
}

TEST(ScanStore, AFailureOfEitherFileChangesNeither) {
  TempFolder folder;
  const fs::path report = folder.path() / "report", snap = folder.path() / snapshot::kSnapshotFile;
  ASSERT_TRUE(store(scan_of("old"), {report, snap}).written.ok());
  const fs::path missing = folder.path() / "missing";
  // Each case points one of the two targets into a folder that does not exist; the target that
  // already holds the "old" scan must still hold it afterwards, and the error names the missing
  // folder.
  for (const snapshot::ScanFiles& files : {snapshot::ScanFiles{report, missing / "snapshot.json"},
                                           snapshot::ScanFiles{missing / "report", snap}}) {
    const snapshot::StoreResult r = store(scan_of("new"), files);
    EXPECT_EQ(r.written.error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(r.written.file().parent_path(), missing);
    EXPECT_EQ(file_text(report), snapshot::report_text(scan_of("old")));
    EXPECT_EQ(file_text(snap), snapshot::to_json(scan_of("old")));
  }
  // Only the two files remain: the failed stores leave no temporaries and no previous file behind.
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"report", "snapshot.rigview.json"}));
}

TEST(ScanStore, ALinkedSnapshotStaysALinkAndEachNameHasItsOwnPrevious) {
  TempFolder folder;
  const fs::path& f = folder.path();
  fs::create_directory(f / "real");
  // The snapshot name is a relative link into real/; after two stores the link itself is intact
  // and its target holds the second scan, while the first went to kPreviousFile.
  fs::create_symlink("real/kept.json", f / snapshot::kSnapshotFile);
  for (const char* host : {"first", "second"})
    ASSERT_TRUE(store(scan_of(host), {f / "report", f / snapshot::kSnapshotFile}).written.ok());
  EXPECT_TRUE(fs::is_symlink(f / snapshot::kSnapshotFile));
  EXPECT_EQ(file_text(f / "real" / "kept.json"), snapshot::to_json(scan_of("second")));
  EXPECT_EQ(file_text(f / snapshot::kPreviousFile), snapshot::to_json(scan_of("first")));

  // Another snapshot in the same folder keeps its predecessor under its own name.
  for (const char* host : {"pc-1", "pc-2"})
    ASSERT_TRUE(store(scan_of(host), {f / "pc.report", f / "pc.json"}).written.ok());
  // For a name other than kSnapshotFile the previous path puts ".previous" before the extension:
  // pc.json gives pc.previous.json.
  EXPECT_EQ(snapshot::previous_path(f / "pc.json"), f / "pc.previous.json");
  EXPECT_EQ(file_text(f / "pc.previous.json"), snapshot::to_json(scan_of("pc-1")));
  EXPECT_EQ(file_text(f / snapshot::kPreviousFile), snapshot::to_json(scan_of("first")));
}

TEST(ScanStore, TemporariesOfKilledScansAreRemoved) {
  TempFolder folder;
  // Each has a leading dot, a scan file's name, a dot and a suffix of eight letters or digits.
  const std::set<std::string> stale = {".report.Ab3dE6gH", ".snapshot.rigview.json.zzzzzzzz",
                                       ".previous.rigview.json.12345678"};
  // Each misses that pattern in one way: a five-letter suffix, a hyphen in the suffix, a name that
  // is not one of the scan's files, or no leading dot; all of them must survive the store.
  const std::set<std::string> others = {".report.short", ".report.abc-efgh", ".tvrsc.ini.abcdefgh",
                                        "report.abcdefgh"};
  for (const auto* names : {&stale, &others})
    for (const std::string& name : *names) std::ofstream(folder.path() / name) << "x";
  ASSERT_TRUE(store(scan_of("host"), {folder.path() / "report", folder.path() / snapshot::kSnapshotFile})
                  .written.ok());
  std::set<std::string> expected = others;
  expected.insert({"report", "snapshot.rigview.json"});
  EXPECT_EQ(names_in(folder.path()), expected);
}

TEST(ScanStore, ScansAtOnceLeaveOneScansReportAndSnapshot) {
  TempFolder folder;
  {
    // While one lock on the folder is held, a non-waiting second lock fails; once it is released
    // at the block's end a new one succeeds.
    const FolderLock held(folder.path());
    EXPECT_TRUE(held.held());
    EXPECT_FALSE(FolderLock(folder.path(), FolderLock::Wait::No).held()) << "a second scan must wait";
  }
  EXPECT_TRUE(FolderLock(folder.path(), FolderLock::Wait::No).held());

  const snapshot::ScanFiles files{folder.path() / "report", folder.path() / snapshot::kSnapshotFile};
  // Two threads store twenty scans each into the same pair of files, ignoring each result;
  // afterwards the report must match whichever snapshot was stored last and no temporaries may
  // remain.
  const auto scans = [&](char who) {
    for (int i = 0; i < 20; ++i) store(scan_of(std::string(1, who) + std::to_string(i)), files);
  };
  std::thread a(scans, 'a'), b(scans, 'b');
  a.join();
  b.join();
  const snapshot::ParseResult last = snapshot::read_snapshot(files.snapshot);
  ASSERT_TRUE(last.snapshot) << last.error;
  EXPECT_EQ(file_text(files.report), snapshot::report_text(*last.snapshot));
  EXPECT_EQ(names_in(folder.path()),
            (std::set<std::string>{"report", "snapshot.rigview.json", "previous.rigview.json"}));
}

}  // namespace
}  // namespace rigview::test
