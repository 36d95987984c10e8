#include "app/settings_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "util/atomic_file.h"
#include "util/text.h"

namespace rigview::app {
namespace {

// The longest leading part of the trimmed line that reads as a decimal number; 0 when there is none.
double leading_number(const std::string& line) {
  const std::string_view t = trim_spaces(line);
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
  return r.ec == std::errc() ? v : 0;
}

}  // namespace

Settings read_settings(const std::filesystem::path& path) {
  Settings s;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.size() > 0) s.pass_through = trim_spaces(lines[0]);
  if (lines.size() > 2) s.camera_zoom = static_cast<float>(leading_number(lines[2]));
  if (lines.size() > 3) s.camera_pan_y = static_cast<float>(leading_number(lines[3]));
  if (lines.size() > 4) s.camera_pan_x = static_cast<float>(leading_number(lines[4]));
  if (lines.size() > 5) {
    const double c = std::nearbyint(leading_number(lines[5]));
    s.background_colour = c >= 0 && c <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(c) : 0;
  }
  if (lines.size() > 6) s.label_mode = trim_spaces(lines[6]);
  // An empty namespace would connect nowhere: start-up puts the default in its place.
  if (lines.size() > 8 && !trim_spaces(lines[8]).empty()) s.wmi_namespace = trim_spaces(lines[8]);
  return s;
}

std::string settings_number(double value) {
  std::ostringstream n;
  n.precision(9);
  n << (value < 0 ? "" : " ") << value << ' ';
  return n.str();
}

bool write_settings(const std::filesystem::path& path, const Settings& s) {
  std::ostringstream o;
  o << s.pass_through << "\r\n\r\n"
    << settings_number(s.camera_zoom) << "\r\n"
    << settings_number(s.camera_pan_y) << "\r\n"
    << settings_number(s.camera_pan_x) << "\r\n"
    << settings_number(s.background_colour) << "\r\n"
    << s.label_mode << "\r\n\r\n"
    << s.wmi_namespace << "\r\n";
  return write_file_atomically(path, o.str());
}

}  // namespace rigview::app
