#include "app/settings_file.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include "util/atomic_file.h"
#include "util/text.h"

namespace rigview::app {
namespace {

template <typename T>
void number(const std::string& line, T& out) {
  const std::string_view t = trim_spaces(line);
  T v{};
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec == std::errc() && !t.empty()) out = v;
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
  if (lines.size() > 2) number(lines[2], s.camera_zoom);
  if (lines.size() > 3) number(lines[3], s.camera_pan_y);
  if (lines.size() > 4) number(lines[4], s.camera_pan_x);
  if (lines.size() > 5) number(lines[5], s.background_colour);
  if (lines.size() > 6) s.label_mode = lines[6];
  if (lines.size() > 8 && !std::string(trim_spaces(lines[8])).empty()) s.wmi_namespace = lines[8];
  return s;
}

bool write_settings(const std::filesystem::path& path, const Settings& s) {
  std::ostringstream o;
  auto num = [](float v) {
    std::ostringstream n;
    n << v;
    return n.str();
  };
  o << "Rigview settings\r\n\r\n"
    << num(s.camera_zoom) << " \r\n " << num(s.camera_pan_y) << " \r\n " << num(s.camera_pan_x) << " \r\n "
    << s.background_colour << " \r\n"
    << s.label_mode << "\r\n\r\n"
    << s.wmi_namespace << "\r\n";
  return write_file_atomically(path, o.str());
}

}  // namespace rigview::app
