// libFuzzer target: any bytes as the desktop program's preferences file. Property: what is read writes
// back to a file that reads the same.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/preferences.h"

namespace {
bool same(const rigview::app::Preferences& a, const rigview::app::Preferences& b) {
  return a.window_geometry == b.window_geometry && a.splitter_state == b.splitter_state &&
         a.details_splitter_state == b.details_splitter_state && a.expanded_nodes == b.expanded_nodes &&
         a.hide_no_hardware_message == b.hide_no_hardware_message;
}

// One folder for the run, removed at its end.
struct Scratch {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("rigview-preferences-fuzz-" + std::to_string(getpid()));
  Scratch() { std::filesystem::create_directories(path); }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& folder() {
  static const Scratch scratch;
  return scratch.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview::app;
  std::ofstream(folder() / Preferences::kFileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const Preferences read = read_preferences(folder());
  if (!write_preferences(folder(), read).isEmpty()) std::abort();
  if (!same(read, read_preferences(folder()))) std::abort();
  return 0;
}
