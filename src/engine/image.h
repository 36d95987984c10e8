#pragma once
// Images: decoded textures and rendered frames, 8 bits per channel.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace rigview::engine {

// Pixels as 0xAARRGGBB, row by row from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The largest texture read: a side of at most kMaxImageSide pixels, from a file of at most
// kMaxImageFileBytes.
inline constexpr int kMaxImageSide = 4096;
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// BMP, PNG, JPEG, TGA and the other formats stb_image reads; none when the file cannot be decoded, is not
// a regular file or is larger than the limits above.
std::optional<Image> load_image(const std::filesystem::path& path);
bool save_png(const Image& image, const std::filesystem::path& path);

// Both devices take textures of 1 to kMaxTextureSide texels a side (OpenGL's least maximum on the
// renderers we meet); larger images are refused rather than drawn differently by each.
constexpr int kMaxTextureSide = 16384;
inline bool texture_size_ok(const Image& image) {
  return image.width >= 1 && image.height >= 1 && image.width <= kMaxTextureSide &&
         image.height <= kMaxTextureSide;
}

}  // namespace rigview::engine
