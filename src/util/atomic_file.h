#pragma once
#include <filesystem>
#include <string_view>

namespace rigview {

// Writes the whole content to a temporary file beside `path` and renames it over `path`, so a crash
// or a full disk never leaves a half-written file. False (and the old file untouched) on failure.
bool write_file_atomically(const std::filesystem::path& path, std::string_view content);

}  // namespace rigview
