#include "snapshot/store.h"

#include <ctime>

#include "scan/local_host.h"
#include "snapshot/json.h"

namespace rigview::snapshot {

std::filesystem::path previous_path(const std::filesystem::path& snapshot_path) {
  return snapshot_path.parent_path() / kPreviousFile;
}

WriteResult store_snapshot(const Snapshot& snapshot, const std::filesystem::path& path) {
  if (path != "-") {
    std::error_code ignored;  // no snapshot yet, or none to keep: the new one is still written
    if (std::filesystem::is_regular_file(path, ignored))
      std::filesystem::rename(path, previous_path(path), ignored);
  }
  return write_snapshot(snapshot, path);
}

StoreResult store_and_compare(const Snapshot& snapshot, const std::filesystem::path& path) {
  StoreResult result;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    const ParseResult last = read_snapshot(path);
    if (last.snapshot)
      result.changes = compare(*last.snapshot, snapshot);
    else
      result.compare_error = last.error;
  }
  result.written = store_snapshot(snapshot, path);
  return result;
}

HostInfo this_host() {
  return this_host(read_local_host());
}

HostInfo this_host(const LocalHost& host) {
  return {host.name, host.ip, iso_utc(static_cast<long long>(std::time(nullptr)))};
}

HostInfo scanned_host(ReportScanner& scanner, const LocalHost& local,
                      const std::optional<std::string>& given_name) {
  HostInfo host = this_host(local);
  if (given_name)
    host.name = *given_name;
  else if (auto name = scanner.computer_name())
    host.name = std::move(*name);
  return host;
}

}  // namespace rigview::snapshot
