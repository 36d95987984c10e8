#include "fleet/read.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "snapshot/json_document.h"
#include "util/file_read.h"
#include "util/text.h"

namespace rigview::fleet {
namespace {

using Json = nlohmann::ordered_json;

// A result file is one JSON object: what does not start like one is someone else's file, left alone.
bool starts_like_json_object(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return c == '{';
  return false;
}

std::string message_of(const Json& doc) {
  for (const char* key : {"msg", "stderr", "module_stderr"}) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_string() && !it->get<std::string>().empty())
      return printable_text(it->get<std::string>());
  }
  return "no message";
}

bool flag_set(const Json& doc, const char* key) {
  const auto it = doc.find(key);
  return it != doc.end() && it->is_boolean() && it->get<bool>();
}

// The later of two scans of one host (a snapshot file and a result file may both be there).
void keep_later(Host& host, snapshot::Snapshot snap, const std::filesystem::path& file) {
  if (host.current && host.current->scanned_at >= snap.scanned_at) return;
  host.current = std::move(snap);
  host.file = file;
}

}  // namespace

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
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    if (name.ends_with(kPreviousSuffix) || name.ends_with(kSnapshotSuffix)) {
      const bool previous = name.ends_with(kPreviousSuffix);
      Host& host =
          host_named(name.substr(0, name.size() - (previous ? kPreviousSuffix : kSnapshotSuffix).size()));
      snapshot::ParseResult read = snapshot::read_snapshot(path);
      if (!read.snapshot)
        add_trouble(host, read.error);
      else if (previous)
        host.previous = std::move(read.snapshot);
      else
        keep_later(host, std::move(*read.snapshot), path);
      continue;
    }
    if (!starts_like_json_object(path)) continue;
    std::string text;
    if (const std::error_code read_ec = read_file(path, text, snapshot::kMaxSnapshotBytes); read_ec) {
      add_trouble(host_named(name), read_failure(path, read_ec));
      continue;
    }
    TreeResult result = parse_tree_result(text);
    switch (result.kind) {
      case TreeResult::Kind::NotOurs:
        break;
      case TreeResult::Kind::Snapshot:
        keep_later(host_named(name), std::move(*result.snapshot), path);
        break;
      case TreeResult::Kind::Failure: {
        Host& host = host_named(name);
        host.failure = result.message;
        if (host.file.empty()) host.file = path;
        break;
      }
      case TreeResult::Kind::Damaged:
        add_trouble(host_named(name),
                    "'" + path.string() + "' is not an Ansible result Rigview can read: " + result.message);
        break;
    }
  }
  for (auto& [name, host] : hosts) {
    if (!host.current && host.failure.empty() && host.trouble.empty())
      host.trouble = "only a previous snapshot, no current one";
    fleet.hosts.push_back(std::move(host));
  }
  if (fleet.hosts.empty()) fleet.trouble.push_back("'" + folder.string() + "' holds no snapshots");
  return fleet;
}

}  // namespace rigview::fleet
