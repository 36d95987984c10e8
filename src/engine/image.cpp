#include "engine/image.h"

#include "engine/png_file.h"

#include <stb/stb_image.h>

#include <fstream>

namespace rigview::engine {

std::optional<Image> load_image(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return std::nullopt;
  if (w <= 0 || h <= 0) {  // a header without a height (a PNM "4 (") decodes to no pixels at all
    stbi_image_free(data);
    return std::nullopt;
  }
  Image image{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const unsigned char* p = data + i * 4;
    image.pixels[i] =
        (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  stbi_image_free(data);
  return image;
}

bool save_png(const Image& image, const std::filesystem::path& path) {
  return write_png(image, path).ok();
}

}  // namespace rigview::engine
