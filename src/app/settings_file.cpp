#include "app/settings_file.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "util/file_read.h"
#include "util/file_write.h"
#include "util/program_folder.h"
#include "util/text.h"

namespace rigview::app {
namespace {

// Nine short lines; anything much larger is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// The longest leading part of the trimmed line that reads as a decimal number, with its exponent; 0 when
// there is none, or when it is not a finite value of T (inf, nan, out of range).
template <typename T>
T leading_number(const std::string& line) {
  const std::string_view t = trim_spaces(line);
  T v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

std::string spaced(std::string_view number) {
  return (number.starts_with('-') ? "" : " ") + std::string(number) + " ";
}

}  // namespace

Settings read_settings(const std::filesystem::path& path) {
  std::error_code ignored;
  return read_settings(path, ignored);
}

Settings read_settings(const std::filesystem::path& path, std::error_code& error) {
  std::string text;
  error = read_file(path, text, kMaxSettingsBytes, ReadKind::RegularOnly);
  if (error == std::errc::no_such_file_or_directory) error.clear();  // the first run has none yet
  return parse_settings(text);
}

Settings parse_settings(std::string_view text) {
  Settings s;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.size() > 0) s.pass_through = trim_spaces(lines[0]);
  if (lines.size() > 2) s.camera_zoom = leading_number<float>(lines[2]);
  if (lines.size() > 3) s.camera_pan_y = leading_number<float>(lines[3]);
  if (lines.size() > 4) s.camera_pan_x = leading_number<float>(lines[4]);
  if (lines.size() > 5) {
    const double c = std::nearbyint(leading_number<double>(lines[5]));
    s.background_colour = c >= 0 && c <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(c) : 0;
  }
  if (lines.size() > 6) s.label_mode = trim_spaces(lines[6]);
  // An empty namespace would connect nowhere: start-up puts the default in its place.
  if (lines.size() > 8 && !trim_spaces(lines[8]).empty()) s.wmi_namespace = trim_spaces(lines[8]);
  return s;
}

std::string settings_number(float value) {
  // The shortest plain decimal that reads back as the same float: no exponent, no digits lost.
  char text[64];
  const auto r =
      std::to_chars(text, text + sizeof text, std::isfinite(value) ? value : 0.0f, std::chars_format::fixed);
  return spaced({text, r.ptr});
}

std::string settings_number(std::uint32_t value) {
  return spaced(std::to_string(value));
}

std::string settings_text(const Settings& s) {
  std::ostringstream o;
  o << s.pass_through << "\r\n\r\n"
    << settings_number(s.camera_zoom) << "\r\n"
    << settings_number(s.camera_pan_y) << "\r\n"
    << settings_number(s.camera_pan_x) << "\r\n"
    << settings_number(s.background_colour) << "\r\n"
    << s.label_mode << "\r\n\r\n"
    << s.wmi_namespace << "\r\n";
  return o.str();
}

WriteResult write_settings(const std::filesystem::path& path, const Settings& s) {
  return write_own_file(path, settings_text(s));
}

}  // namespace rigview::app
