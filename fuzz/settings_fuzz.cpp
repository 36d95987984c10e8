// libFuzzer target: any bytes as the settings file. Property: what is written reads back the same, and
// writing that again gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings_file.h"

namespace {
bool same(const rigview::app::Settings& a, const rigview::app::Settings& b) {
  return a.pass_through == b.pass_through && a.camera_zoom == b.camera_zoom &&
         a.camera_pan_y == b.camera_pan_y && a.camera_pan_x == b.camera_pan_x &&
         a.background_colour == b.background_colour && a.label_mode == b.label_mode &&
         a.wmi_namespace == b.wmi_namespace;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview::app;
  const Settings read = parse_settings(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = settings_text(read);
  const Settings again = parse_settings(written);
  if (!same(read, again) || settings_text(again) != written) std::abort();
  return 0;
}
