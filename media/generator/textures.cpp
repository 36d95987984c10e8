// Small procedural textures: a circuit board, a drive label and a fan grille.
#include "textures.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace rigview::modelgen {
namespace {

struct Canvas {
  int w, h;
  std::vector<std::uint8_t> rgb;
  Canvas(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
      : w(width), h(height), rgb(static_cast<std::size_t>(width) * height * 3) {
    for (int i = 0; i < w * h; ++i) rgb[i * 3] = r, rgb[i * 3 + 1] = g, rgb[i * 3 + 2] = b;
  }
  void rect(int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
        auto* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
      }
  }
  bool save(const std::filesystem::path& path) const {
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
  }
};

}  // namespace

bool write_textures(const std::filesystem::path& folder) {
  // A green board with copper traces and solder pads.
  Canvas board(128, 128, 18, 92, 48);
  for (int i = 0; i < 14; ++i) {
    const int y = 6 + i * 9;
    board.rect(4 + (i * 37) % 40, y, 120 - (i * 23) % 50, y + 2, 190, 150, 70);
    board.rect(8 + (i * 53) % 100, y - 4, 10 + (i * 53) % 100, y + 6, 190, 150, 70);
  }
  for (int i = 0; i < 24; ++i)
    board.rect((i * 41) % 120, (i * 67) % 120, (i * 41) % 120 + 4, (i * 67) % 120 + 4, 200, 200, 190);
  // A white label with a logo band and text lines.
  Canvas label(64, 64, 236, 236, 230);
  label.rect(0, 0, 64, 14, 30, 60, 140);
  for (int i = 0; i < 5; ++i) label.rect(6, 22 + i * 8, 58 - i * 7, 25 + i * 8, 60, 60, 60);
  label.rect(40, 50, 58, 60, 20, 20, 20);
  // A round fan grille on dark metal.
  Canvas grille(64, 64, 40, 40, 44);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      if (static_cast<int>(d) % 6 == 0 || std::abs(x - y) < 1 || std::abs(x + y - 63) < 1)
        grille.rect(x, y, x + 1, y + 1, 150, 150, 155);
    }
  return board.save(folder / "board.png") && label.save(folder / "label.png") &&
         grille.save(folder / "grille.png");
}

}  // namespace rigview::modelgen
