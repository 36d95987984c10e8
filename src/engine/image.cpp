#include "engine/image.h"

#include "engine/png_file.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/file_read.h"

namespace rigview::engine {

namespace {

std::uint32_t big_endian_32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// What the image library is not given. PNM/PAM ("P1".."P7"): no texture of ours or of the models we
// read uses it, and short 16-bit PGM/PPM files make the library read and write past its buffers. A PNG
// whose chunk claims more bytes than the file holds: the library reserves the claimed size before it
// reads (gigabytes from a file of a few hundred bytes).
bool refused_before_decoding(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 2 && b[0] == 'P' && b[1] >= '1' && b[1] <= '7') return true;
  static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
  if (!bytes.starts_with(kPngSignature)) return false;
  std::size_t at = kPngSignature.size();
  while (bytes.size() - at >= 12) {  // length, type, data, CRC
    const std::uint32_t length = big_endian_32(b + at);
    if (length > bytes.size() - at - 12) return true;
    if (bytes.substr(at + 4, 4) == "IEND") return false;
    at += 12 + length;
  }
  return false;  // a file cut short is the library's to refuse
}

}  // namespace

std::optional<Image> load_image(const std::filesystem::path& path) {
  std::string bytes;
  if (read_file(path, bytes, kMaxImageFileBytes, ReadKind::RegularOnly) || bytes.size() > INT_MAX)
    return std::nullopt;
  if (refused_before_decoding(bytes)) return std::nullopt;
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
