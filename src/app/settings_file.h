#pragma once
// The settings file "tvrsc.ini": nine lines; the camera values, the background colour, a label mode
// carried along unchanged, and the WMI namespace.
#include <cstdint>
#include <filesystem>
#include <string>

namespace rigview::app {

struct Settings {
  float camera_zoom = -10, camera_pan_y = 0, camera_pan_x = 0;
  std::uint32_t background_colour = 0;  // 0x00RRGGBB
  std::string label_mode = "NAME";
  std::string wmi_namespace = "root\\cimv2";
};

// Values that cannot be read keep their defaults; a missing file gives the defaults.
Settings read_settings(const std::filesystem::path& path);
// Written whole (a temporary file renamed over the old one); false when it cannot be written.
bool write_settings(const std::filesystem::path& path, const Settings& settings);

}  // namespace rigview::app
