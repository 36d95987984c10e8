#pragma once
// Saving a rendered frame as PNG, with the write's failure and its reason reported.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/image.h"
#include "util/file_write.h"

namespace rigview::engine {

// The image as 8-bit RGBA PNG bytes; none when it cannot be encoded.
std::optional<std::string> encode_png(const Image& image);

// Encodes the image as 8-bit RGBA PNG and writes it with write_file ("-" is standard output).
WriteResult write_png(const Image& image, const std::filesystem::path& path);

}  // namespace rigview::engine
