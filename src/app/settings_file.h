#pragma once
// The settings file "tvrsc.ini": nine lines; the camera values, the background colour, a label mode
// carried along unchanged, and the WMI namespace.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "scan/wmi/provider.h"
#include "util/file_write.h"

namespace rigview::app {

struct Settings {
  std::string pass_through;  // line 1, kept only to be written back
  float camera_zoom = -10, camera_pan_y = 0, camera_pan_x = 0;
  std::uint32_t background_colour = 0;  // 0x00RRGGBB
  std::string label_mode = "NAME";
  std::string wmi_namespace{wmi::kDefaultNamespace};
};

// Values of lines the file lacks keep their defaults; a missing file gives the defaults. A number line
// reads its longest leading decimal number with its exponent; 0 when it starts with none or the number
// is not finite (inf, nan, beyond the type's range).
Settings read_settings(const std::filesystem::path& path);
// The same; `error` says why a file that exists could not be read (then the defaults are returned).
Settings read_settings(const std::filesystem::path& path, std::error_code& error);
// The file's text as read_settings reads it and as write_settings writes it.
Settings parse_settings(std::string_view text);
std::string settings_text(const Settings& settings);
// Written whole (a temporary file renamed over the old one); the result names the reason of a failure.
WriteResult write_settings(const std::filesystem::path& path, const Settings& settings);
// One number as the file writes it: a space before it unless negative, and one after it; plain decimal
// text that reads back as the same value.
std::string settings_number(float value);
std::string settings_number(std::uint32_t value);

}  // namespace rigview::app
