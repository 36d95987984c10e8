#pragma once
#include <filesystem>

namespace rigview {

// Where the settings file and the report live: the running executable's folder when it is writable,
// otherwise $XDG_CONFIG_HOME/rigview (~/.config/rigview), created on first need.
std::filesystem::path program_folder();

}  // namespace rigview
