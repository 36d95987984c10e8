#include "util/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace rigview {

std::filesystem::path program_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && access(exe.parent_path().c_str(), W_OK) == 0) return exe.parent_path();
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = std::filesystem::temp_directory_path();
  }
  const auto folder = config / "rigview";
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace rigview
