#pragma once
// The settings file "tvrsc.ini": nine lines; the camera values, the background colour, a label mode
// carried along unchanged, and the WMI namespace.
#include <cstdint>
#include <filesystem>
#include <string>

namespace rigview::app {

struct Settings {
  std::string pass_through;  // line 1, kept only to be written back
  float camera_zoom = -10, camera_pan_y = 0, camera_pan_x = 0;
  std::uint32_t background_colour = 0;  // 0x00RRGGBB
  std::string label_mode = "NAME";
  std::string wmi_namespace = "root\\cimv2";
};

// Values of lines the file lacks keep their defaults; a missing file gives the defaults. A number line
// reads its longest leading decimal number, 0 when it starts with none.
Settings read_settings(const std::filesystem::path& path);
// Written whole (a temporary file renamed over the old one); false when it cannot be written.
bool write_settings(const std::filesystem::path& path, const Settings& settings);
// One number as the file writes it: a space before it unless negative, and one after it.
std::string settings_number(double value);

}  // namespace rigview::app
