/*
 * Maps paths of the scanned machine's /sys, /proc, /etc and /run/udev onto a host directory and
 * reads them. For a recorded tree, host_path sends every path through confine, which resolves
 * links one component at a time with the tree as "/", so each later open, stat or listing lands
 * below root_; the live root "/" passes paths through unchanged. Reads go through read_regular,
 * which opens without blocking, reads regular files only and caps the size; text, bytes and number
 * differ in what they trim and parse. The free parsing helpers at the end serve the sysfs text
 * parsers as well.
 */
#include "scan/linux/sysroot.h"
#include "util/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rigview {

std::optional<std::string> SysRoot::confine(const std::string& path) const {
  // Walks the path a component at a time the way the kernel would inside a chroot: an absolute link
  // starts again at the recorded root, and ".." never climbs above it.
  constexpr int kMaxLinks = 40;   // the kernel's own limit (ELOOP)
  std::vector<std::string> done;  // resolved components below the root
  std::vector<std::string> todo;  // components still to walk, last one first
  // Drops empty and "." components; pushing them in reverse leaves the first component at the
  // back, so pop_back walks left to right.
  auto push_path = [&todo](std::string_view p) {
    std::vector<std::string_view> parts;
    for (const std::string_view part : split(p, '/'))
      if (!part.empty() && part != ".") parts.push_back(part);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.emplace_back(*it);
  };
  push_path(path);
  int links = 0;
  while (!todo.empty()) {
    std::string part = std::move(todo.back());
    todo.pop_back();
    // ".." at the root stays at the root, as "/.." does on a real system.
    if (part == "..") {
      if (!done.empty()) done.pop_back();
      continue;
    }
    done.push_back(std::move(part));
    // The whole prefix is checked on the host, so a link in the middle of a path is resolved
    // before the components after it.
    std::filesystem::path host = root_;
    for (const std::string& d : done) host /= d;
    std::error_code ec;
    // A missing component is not a link, so paths that do not exist are still resolved lexically;
    // resolve checks existence afterwards.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(host, ec))) continue;
    const auto target = std::filesystem::read_symlink(host, ec);
    if (ec || ++links > kMaxLinks) return std::nullopt;
    // Example: root_ "/rec", path "/sys/class/net/eth0" with eth0 -> "../../devices/x": the link
    // name is dropped, leaving sys/class/net, the two ".." reduce that to sys, and devices then x
    // give "/sys/devices/x".
    done.pop_back();
    // An absolute target restarts at the recorded root, not at the host's "/".
    if (target.is_absolute()) done.clear();
    push_path(target.string());
  }
  std::string out;
  for (const std::string& d : done) out += "/" + d;
  return out.empty() ? "/" : out;
}

std::filesystem::path SysRoot::host_path(const std::string& path) const {
  // The live machine's paths are used as given, with no link walk.
  if (is_live()) return path;
  // An unresolvable path (a link loop) maps to a name that cannot exist in the tree.
  const auto inside = confine(path);
  return inside ? root_ / std::filesystem::path(*inside).relative_path() : root_ / ".rigview-link-loop/x";
}

namespace {

constexpr std::size_t kMaxText =
    1u << 20;  // sysfs files are small; cap what a broken file could make us read

// Up to `limit` bytes of a regular file. Opened without blocking and checked before reading, so a
// FIFO or a device node in a recorded tree cannot stall the scan.
std::optional<std::string> read_regular(const std::filesystem::path& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> data;
  // fstat on the open descriptor checks the very file that will be read; a directory, FIFO or
  // device gives none, and the descriptor is closed either way.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    data.emplace();
    char buffer[4096];
    while (data->size() < limit) {
      // Never asks for more than the room left, so the result never exceeds limit.
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - data->size()));
      if (n == 0) break;
      if (n < 0) {
        // An interrupted read is retried; any other error discards everything read so far.
        if (errno == EINTR) continue;
        data.reset();  // EIO from a sysfs attribute the driver cannot answer, for one
        break;
      }
      data->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return data;
}

}  // namespace

std::optional<std::string> SysRoot::text(const std::string& path) const {
  return host_text(host_path(path));
}

std::optional<std::string> SysRoot::host_text(const std::filesystem::path& host) {
  // An oversized file yields its first kMaxText bytes rather than none.
  auto s = read_regular(host, kMaxText + 1);
  if (!s) return std::nullopt;
  if (s->size() > kMaxText) s->resize(kMaxText);
  // Trailing NULs go as well as blanks; leading whitespace is kept.
  while (!s->empty() && (s->back() == '\n' || s->back() == ' ' || s->back() == '\t' || s->back() == '\r' ||
                         s->back() == '\0'))
    s->pop_back();
  return s;
}

std::optional<std::vector<std::uint8_t>> SysRoot::bytes(const std::string& path, std::size_t limit) const {
  // Unlike text, nothing is trimmed, and a file longer than limit yields its first limit bytes
  // with no sign it was cut.
  const auto s = read_regular(host_path(path), limit);
  if (!s) return std::nullopt;
  return std::vector<std::uint8_t>(s->begin(), s->end());
}

std::optional<long long> SysRoot::number(const std::string& path, int base) const {
  const auto t = text(path);
  if (!t) return std::nullopt;
  // text has already lost trailing whitespace, but a leading blank makes parse_signed give none.
  return parse_signed(*t, base);
}

bool is_numbered(std::string_view name, std::string_view prefix) {
  // A bare prefix is false because at least one digit must follow: "cpu12" is true, "cpu" and
  // "cpu1a" are false.
  return name.size() > prefix.size() && name.starts_with(prefix) &&
         name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos;
}

std::optional<long long> parse_whole(std::string_view text, int base) {
  const auto v = parse_unsigned(text, base);
  // Refusing values above LLONG_MAX makes the cast exact and the negation in parse_signed safe; so
  // "-9223372036854775808" gives none.
  if (!v || *v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
  return static_cast<long long>(*v);
}

std::optional<long long> parse_signed(std::string_view text, int base) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Blanks between the '-' and the digits pass ("- 5" gives -5), blanks before the '-' do not.
  const auto v = parse_whole(trim_whitespace(text), base);
  if (!v) return std::nullopt;
  return negative ? -*v : *v;
}

bool SysRoot::exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::exists(host_path(path), ec);
}

std::vector<std::string> SysRoot::list(const std::string& dir) const {
  std::vector<std::string> names;
  std::error_code ec;
  // An error while iterating ends the listing, keeping the names read so far.
  for (std::filesystem::directory_iterator it(host_path(dir), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> SysRoot::resolve(const std::string& path) const {
  std::error_code ec;
  if (is_live()) {
    // canonical fails when the path does not exist, which gives none here.
    const auto real = std::filesystem::canonical(path, ec);
    return ec ? std::nullopt : std::optional<std::string>(real.string());
  }
  auto inside = confine(path);
  // confine also resolves missing paths, so existence is checked here on the host side.
  if (!inside || !std::filesystem::exists(root_ / std::filesystem::path(*inside).relative_path(), ec))
    return std::nullopt;
  return inside;
}

std::string trim_whitespace(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // Only blanks, tabs, CR and LF are trimmed; an all-whitespace text gives "".
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::optional<unsigned long long> parse_unsigned(std::string_view text, int base) {
  // Only base 16 drops a "0x" or "0X" prefix; "0x" alone leaves an empty text, which gives none.
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  unsigned long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // from_chars takes no sign or blank and fails on overflow, and the end check refuses trailing
  // characters, so "12 " and "+1" give none.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::map<std::string, std::string> parse_key_values(const std::string& text) {
  std::map<std::string, std::string> out;
  for (const std::string_view line : split(text, '\n')) {
    const auto eq = line.find('=');
    // Lines without '=' or starting with '#' are skipped; keys and values are not trimmed, and a
    // repeated key keeps its last value.
    if (eq == std::string::npos || line.empty() || line[0] == '#') continue;
    std::string value(line.substr(eq + 1));
    // Only a matching pair is removed: "'x'" gives x, while "\"x'" stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    out[std::string(line.substr(0, eq))] = value;
  }
  return out;
}

std::map<std::string, std::string> parse_udev_data(std::string_view text) {
  std::map<std::string, std::string> props;
  for (const std::string_view line : split(text, '\n')) {
    if (!line.starts_with("E:")) continue;
    const auto eq = line.find('=');
    // The key is the text between "E:" and the first '=', so "E:ID_BUS=usb" gives ID_BUS -> usb;
    // the value may itself contain '='.
    if (eq != std::string_view::npos) props[std::string(line.substr(2, eq - 2))] = line.substr(eq + 1);
  }
  return props;
}

}  // namespace rigview
