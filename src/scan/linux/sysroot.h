#pragma once
// Every file the Linux provider reads, read below one system root: "/" for this machine, or a recorded
// copy of a machine's /sys, /proc, /etc and /run/udev for tests and support cases. Links in a recorded
// tree resolve inside it, never to the scanning machine's files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigview {

class SysRoot {
 public:
  explicit SysRoot(std::filesystem::path root) : root_(std::move(root)) {}

  bool is_live() const { return root_ == "/"; }
  std::filesystem::path host_path(const std::string& path) const;

  // A file's text with trailing whitespace removed; none when it cannot be read (absent is not empty).
  std::optional<std::string> text(const std::string& path) const;
  // The same for a path host_path gave: a reader of the same files again and again (live sensors) works
  // out where they lie once.
  static std::optional<std::string> host_text(const std::filesystem::path& host);
  std::optional<std::vector<std::uint8_t>> bytes(const std::string& path, std::size_t limit) const;
  std::optional<long long> number(const std::string& path, int base = 10) const;
  bool exists(const std::string& path) const;
  // Entry names of a directory, sorted; empty when it cannot be read.
  std::vector<std::string> list(const std::string& dir) const;
  // The path a link (or a path through links) leads to, as a path inside the root ("/sys/devices/...");
  // none when it does not exist.
  std::optional<std::string> resolve(const std::string& path) const;

 private:
  // A recorded tree's path with every link resolved inside the tree, as if the tree were "/"; none
  // for a link loop.
  std::optional<std::string> confine(const std::string& path) const;

  std::filesystem::path root_;
};

// Blanks, tabs and line ends removed from both ends.
std::string trim_whitespace(std::string_view text);
// Whether a name is the prefix followed by one or more digits and nothing else ("cpu12", "card0").
bool is_numbered(std::string_view name, std::string_view prefix);
// A whole unsigned number in the base; none for anything else.
std::optional<unsigned long long> parse_unsigned(std::string_view text, int base = 10);
// The same within the range of long long; none for anything else.
std::optional<long long> parse_whole(std::string_view text, int base = 10);
// A whole number with an optional leading '-', within the range of long long; none for anything else.
std::optional<long long> parse_signed(std::string_view text, int base = 10);

// KEY=value lines (os-release, uevent); quotes around a value are removed.
std::map<std::string, std::string> parse_key_values(const std::string& text);
// The properties of a udev database file (/run/udev/data/<id>): its "E:KEY=value" lines.
std::map<std::string, std::string> parse_udev_data(std::string_view text);

}  // namespace rigview
