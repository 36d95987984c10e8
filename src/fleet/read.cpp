/*
 * Builds a Fleet from one folder. It lists the folder's regular files whose names do not start
 * with a dot, reads and parses them on up to eight threads, then folds the readings into per-host
 * records in sorted file-name order, so the result does not depend on thread timing. Snapshot
 * files are recognised by their suffix. Any other file whose first non-blank byte is '{' goes to
 * parse_tree_result. Each host collects the later of its current snapshots, its previous snapshot,
 * a failure message and accumulated trouble text. Hosts come out sorted by name because they are
 * gathered in a std::map.
 */
#include "fleet/read.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <thread>

#include "snapshot/json_document.h"
#include "util/file_read.h"
#include "util/text.h"

namespace rigview::fleet {
namespace {

using Json = nlohmann::ordered_json;

// A result file is one JSON object: what does not start like one is someone else's file, left alone.
bool starts_like_json_object(const std::filesystem::path& path) {
  // The file is read a byte at a time until the first non-blank byte. An empty, all-blank or
  // unopenable file gives false, so it is skipped silently rather than reported.
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return c == '{';
  return false;
}

std::string message_of(const Json& doc) {
  // The keys are tried in this order, and the first non-empty string wins.
  for (const char* key : {"msg", "stderr", "module_stderr"}) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_string() && !it->get<std::string>().empty())
      return printable_text(it->get<std::string>());
  }
  return "no message";
}

// Only a JSON boolean true counts; a string "true" or the number 1 does not.
bool flag_set(const Json& doc, const char* key) {
  const auto it = doc.find(key);
  return it != doc.end() && it->is_boolean() && it->get<bool>();
}

// The later of two scans of one host (a snapshot file and a result file may both be there).
void keep_later(Host& host, snapshot::Snapshot snap, const std::filesystem::path& file) {
  // Compares the scanned_at strings as text. On a tie the snapshot already held stays, so the file
  // earlier in name order wins.
  if (host.current && host.current->scanned_at >= snap.scanned_at) return;
  host.current = std::move(snap);
  host.file = file;
}

// What one file of the folder holds, read on its own.
struct FileReading {
  enum class Kind { Skipped, Current, Previous, Result, Unreadable };
  Kind kind = Kind::Skipped;
  std::string host;
  snapshot::ParseResult snapshot;  // Current, Previous
  TreeResult result;               // Result
  std::string trouble;             // Unreadable
};

FileReading read_one(const std::filesystem::path& path) {
  FileReading r;
  const std::string name = path.filename().string();
  // Both suffixes must be tested, because a name ending in the previous suffix does not end in the
  // snapshot suffix. The matching suffix is stripped: "web1.rigview.json.previous" gives host
  // "web1".
  if (name.ends_with(kPreviousSuffix) || name.ends_with(kSnapshotSuffix)) {
    const bool previous = name.ends_with(kPreviousSuffix);
    r.kind = previous ? FileReading::Kind::Previous : FileReading::Kind::Current;
    r.host = name.substr(0, name.size() - (previous ? kPreviousSuffix : kSnapshotSuffix).size());
    r.snapshot = snapshot::read_snapshot(path);
    return r;
  }
  // The whole file name is the host name, since --tree names each result file after its host.
  if (!starts_like_json_object(path)) return r;
  r.host = name;
  std::string text;
  // The read is capped at snapshot::kMaxSnapshotBytes. A read error makes the file Unreadable,
  // carrying read_failure's text.
  if (const std::error_code ec = read_file(path, text, snapshot::kMaxSnapshotBytes); ec) {
    r.kind = FileReading::Kind::Unreadable;
    r.trouble = read_failure(path, ec);
    return r;
  }
  r.kind = FileReading::Kind::Result;
  r.result = parse_tree_result(text);
  return r;
}

}  // namespace

// Invalid JSON gives Damaged with the parser's message, and non-object JSON gives the default
// NotOurs. "unreachable" is checked before "failed". The snapshot is taken from a top-level
// "snapshot" object, else from ansible_facts.rigview_snapshot. With neither, the file is NotOurs;
// with a snapshot that will not convert, it is Damaged.
TreeResult parse_tree_result(std::string_view text) {
  TreeResult result;
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return {TreeResult::Kind::Damaged, std::nullopt, std::string("not valid JSON: ") + e.what()};
  }
  if (!doc.is_object()) return result;
  if (flag_set(doc, "unreachable"))
    return {TreeResult::Kind::Failure, std::nullopt, "unreachable: " + message_of(doc)};
  if (flag_set(doc, "failed")) return {TreeResult::Kind::Failure, std::nullopt, "failed: " + message_of(doc)};
  const Json* snap = nullptr;
  if (const auto it = doc.find("snapshot"); it != doc.end() && it->is_object())
    snap = &*it;
  else if (const auto facts = doc.find("ansible_facts"); facts != doc.end() && facts->is_object())
    if (const auto fact = facts->find("rigview_snapshot"); fact != facts->end() && fact->is_object())
      snap = &*fact;
  if (!snap) return result;
  snapshot::ParseResult parsed = snapshot::snapshot_from_json(*snap);
  if (!parsed.snapshot) return {TreeResult::Kind::Damaged, std::nullopt, "its snapshot: " + parsed.error};
  return {TreeResult::Kind::Snapshot, std::move(parsed.snapshot), {}};
}

Fleet read_fleet(const std::filesystem::path& folder) {
  Fleet fleet;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code status_ec;
    if (name.starts_with(".") || !it->is_regular_file(status_ec)) continue;
    files.push_back(it->path());
  }
  if (ec) {
    fleet.trouble.push_back(read_failure(folder, ec));
    return fleet;
  }
  std::sort(files.begin(), files.end());

  // Parsing is nearly all of the work: the files are read side by side, then taken in name order.
  std::vector<FileReading> readings(files.size());
  // The shared counter hands each index to exactly one worker, and each worker writes only its own
  // slot of readings, so no lock is needed.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) readings[i] = read_one(files[i]);
  };
  // The hardware thread count is raised to at least 1, since it may be reported as 0. One worker
  // is allowed per 32 files: 100 files give 100/32+1 = 4 workers, and 10 files give 1, which runs
  // entirely on the calling thread.
  const std::size_t workers =
      std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, files.size() / 32 + 1});
  std::vector<std::thread> threads;
  // The loop starts at 1 because the calling thread is itself a worker.
  for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  // operator[] default-constructs a missing host, so its name is set on every lookup.
  std::map<std::string, Host> hosts;
  const auto host_named = [&](const std::string& name) -> Host& {
    Host& h = hosts[name];
    h.name = name;
    return h;
  };
  const auto add_trouble = [](Host& host, const std::string& what) {
    if (!host.trouble.empty()) host.trouble += "; ";
    host.trouble += what;
  };
  // Name order decides ties. For example, the result file "web1" sorts before "web1.rigview.json",
  // so the snapshot file replaces the result's snapshot only if it is strictly later.
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileReading& r = readings[i];
    const std::filesystem::path& path = files[i];
    switch (r.kind) {
      case FileReading::Kind::Skipped:
        break;
      case FileReading::Kind::Current:
      case FileReading::Kind::Previous: {
        Host& host = host_named(r.host);
        // A snapshot that will not parse only adds trouble; anything already gathered for the host
        // stays.
        if (!r.snapshot.snapshot)
          add_trouble(host, r.snapshot.error);
        else if (r.kind == FileReading::Kind::Previous)
          host.previous = std::move(r.snapshot.snapshot);
        else
          keep_later(host, std::move(*r.snapshot.snapshot), path);
        break;
      }
      case FileReading::Kind::Unreadable:
        add_trouble(host_named(r.host), r.trouble);
        break;
      case FileReading::Kind::Result:
        switch (r.result.kind) {
          case TreeResult::Kind::NotOurs:
            break;
          case TreeResult::Kind::Snapshot:
            keep_later(host_named(r.host), std::move(*r.result.snapshot), path);
            break;
          case TreeResult::Kind::Failure: {
            Host& host = host_named(r.host);
            // The file is set only when none is set yet, so a path already recorded by a snapshot
            // is kept.
            host.failure = r.result.message;
            if (host.file.empty()) host.file = path;
            break;
          }
          case TreeResult::Kind::Damaged:
            add_trouble(
                host_named(r.host),
                "'" + path.string() + "' is not an Ansible result Rigview can read: " + r.result.message);
            break;
        }
        break;
    }
  }
  // A host left with only a previous snapshot, and nothing else said about it, gets trouble.
  for (auto& [name, host] : hosts) {
    if (!host.current && host.failure.empty() && host.trouble.empty())
      host.trouble = "only a previous snapshot, no current one";
    fleet.hosts.push_back(std::move(host));
  }
  // An empty or entirely skipped folder is reported as folder trouble.
  if (fleet.hosts.empty()) fleet.trouble.push_back("'" + folder.string() + "' holds no snapshots");
  return fleet;
}

}  // namespace rigview::fleet
