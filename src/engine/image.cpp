#include "engine/image.h"

#include "engine/png_file.h"

#include <stb/stb_image.h>

#include <climits>
#include <string>

#include "util/file_read.h"

namespace rigview::engine {

std::optional<Image> load_image(const std::filesystem::path& path) {
  std::string bytes;
  if (read_file(path, bytes, kMaxImageFileBytes, ReadKind::RegularOnly) || bytes.size() > INT_MAX)
    return std::nullopt;
  const auto* encoded = reinterpret_cast<const unsigned char*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The size is read from the header first: a small file can claim a picture of gigabytes.
  if (!stbi_info_from_memory(encoded, length, &w, &h, &channels) || w > kMaxImageSide || h > kMaxImageSide)
    return std::nullopt;
  unsigned char* data = stbi_load_from_memory(encoded, length, &w, &h, &channels, 4);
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
