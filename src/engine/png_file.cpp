#include "engine/png_file.h"

#include <zlib.h>

#include <array>
#include <string>
#include <vector>

namespace rigview::engine {
namespace {

void put32(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// Length, type, data and the CRC of type and data.
void chunk(std::string& out, const char (&type)[5], const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  put32(out, static_cast<std::uint32_t>(crc32(0L, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::optional<std::string> encode_png(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    return std::nullopt;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t stride = width * 4 + 1;  // a filter byte, then RGBA
  // Each row with the "Sub" filter (the difference to the pixel on its left): rendered pictures have
  // large even areas, which then deflate well even at zlib's fastest level.
  std::vector<Bytef> rows(stride * static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    Bytef* row = rows.data() + y * stride;
    row[0] = 1;
    std::array<Bytef, 4> left{};
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t c = image.pixels[y * width + x];
      const std::array<Bytef, 4> px = {static_cast<Bytef>(c >> 16), static_cast<Bytef>(c >> 8),
                                       static_cast<Bytef>(c), static_cast<Bytef>(c >> 24)};
      for (std::size_t k = 0; k < 4; ++k) row[1 + x * 4 + k] = static_cast<Bytef>(px[k] - left[k]);
      left = px;
    }
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, rows.data(),
                static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK)
    return std::nullopt;
  packed.resize(packed_size);

  std::string header;
  put32(header, static_cast<std::uint32_t>(image.width));
  put32(header, static_cast<std::uint32_t>(image.height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});
  return png;
}

WriteResult write_png(const Image& image, const std::filesystem::path& path) {
  // Encoded in memory first, so the file is written whole or not at all.
  const auto png = encode_png(image);
  if (!png) return {path, std::make_error_code(std::errc::invalid_argument)};
  return write_file(path, *png);
}

}  // namespace rigview::engine
