#include "scan/linux/sysroot.h"
#include "util/text.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>

namespace rigview {

std::filesystem::path SysRoot::host_path(const std::string& path) const {
  return is_live() ? std::filesystem::path(path) : root_ / std::filesystem::path(path).relative_path();
}

std::optional<std::string> SysRoot::text(const std::string& path) const {
  std::ifstream in(host_path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string s;
  char buffer[4096];
  // sysfs files are small; cap what a broken file could make us read.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    s.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (s.size() > (1u << 20)) break;
  }
  if (in.bad()) return std::nullopt;
  while (!s.empty() &&
         (s.back() == '\n' || s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\0'))
    s.pop_back();
  return s;
}

std::optional<std::vector<std::uint8_t>> SysRoot::bytes(const std::string& path, std::size_t limit) const {
  std::ifstream in(host_path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data(limit);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(limit));
  if (in.bad()) return std::nullopt;
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

std::optional<long long> SysRoot::number(const std::string& path, int base) const {
  const auto t = text(path);
  if (!t) return std::nullopt;
  std::string_view s = *t;
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  const auto v = parse_unsigned(trim_whitespace(s), base);
  if (!v || *v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
  return negative ? -static_cast<long long>(*v) : static_cast<long long>(*v);
}

bool SysRoot::exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::exists(host_path(path), ec);
}

std::vector<std::string> SysRoot::list(const std::string& dir) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(host_path(dir), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> SysRoot::resolve(const std::string& path) const {
  std::error_code ec;
  const auto real = std::filesystem::canonical(host_path(path), ec);
  if (ec) return std::nullopt;
  if (is_live()) return real.string();
  const auto root = std::filesystem::canonical(root_, ec);
  if (ec) return std::nullopt;
  const auto rel = real.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;  // a link out of the recorded tree
  return "/" + rel.string();
}

std::string trim_whitespace(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::optional<unsigned long long> parse_unsigned(std::string_view text, int base) {
  text = std::string_view(text).substr(0, text.size());
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  unsigned long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::map<std::string, std::string> parse_key_values(const std::string& text) {
  std::map<std::string, std::string> out;
  for (const std::string_view line : split(text, '\n')) {
    const auto eq = line.find('=');
    if (eq == std::string::npos || line.empty() || line[0] == '#') continue;
    std::string value(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    out[std::string(line.substr(0, eq))] = value;
  }
  return out;
}

}  // namespace rigview
