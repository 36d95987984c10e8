#include "engine/png_file.h"

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

namespace rigview::engine {

std::optional<std::string> encode_png(const Image& image) {
  std::vector<unsigned char> rgba(image.pixels.size() * 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t c = image.pixels[i];
    rgba[i * 4 + 0] = static_cast<unsigned char>(c >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(c >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(c);
    rgba[i * 4 + 3] = static_cast<unsigned char>(c >> 24);
  }
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, rgba.data(), image.width * 4))
    return std::nullopt;
  return png;
}

WriteResult write_png(const Image& image, const std::filesystem::path& path) {
  // Encoded in memory first, so the file is written whole or not at all.
  const auto png = encode_png(image);
  if (!png) return {path, std::make_error_code(std::errc::invalid_argument)};
  return write_file(path, *png);
}

}  // namespace rigview::engine
