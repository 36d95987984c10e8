#pragma once
// Reading a fleet folder: each host's snapshot "<host>.rigview.json" and the one it replaced
// "<host>.rigview.json.previous", as the Ansible role leaves them, and the per-host result files that
// `ansible ... -m rigview_snapshot --tree DIR` writes (named after the host, holding the module's result:
// the snapshot, or why the host could not be scanned).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "snapshot/snapshot.h"

namespace rigview::fleet {

inline constexpr std::string_view kSnapshotSuffix = ".rigview.json";
inline constexpr std::string_view kPreviousSuffix = ".rigview.json.previous";

struct Host {
  std::string name;            // the inventory's name: the file's name
  std::filesystem::path file;  // the file the current snapshot (or failure) came from
  std::optional<snapshot::Snapshot> current;
  std::optional<snapshot::Snapshot> previous;
  std::string failure;  // Ansible could not scan the host: its message
  std::string trouble;  // a file of the host could not be read: the file and the reason
};

struct Fleet {
  std::vector<Host> hosts;           // sorted by name
  std::vector<std::string> trouble;  // what went wrong with the folder itself
};

Fleet read_fleet(const std::filesystem::path& folder);

// What one Ansible result file holds.
struct TreeResult {
  enum class Kind { NotOurs, Snapshot, Failure, Damaged };
  Kind kind = Kind::NotOurs;
  std::optional<snapshot::Snapshot> snapshot;
  std::string message;  // Failure: Ansible's message; Damaged: what is wrong
};
TreeResult parse_tree_result(std::string_view text);

}  // namespace rigview::fleet
