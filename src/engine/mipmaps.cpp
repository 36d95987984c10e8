/*
 * Builds all minification levels of an image into one flat texel vector. Levels are appended in
 * order, each recording its width, height and offset, so each new level reads the one before it
 * from the same vector.
 */
#include "engine/mipmaps.h"

#include <algorithm>

namespace rigview::engine {

MipChain build_mip_chain(const Image& image) {
  MipChain chain;
  // A zero or negative size gives a chain with no levels.
  if (image.width <= 0 || image.height <= 0) return chain;
  // Every level together takes less than a third more than level 0.
  const std::size_t base = static_cast<std::size_t>(image.width) * image.height;
  chain.texels.reserve(base + base / 3 + 64);
  // Level 0 takes the first width × height pixels, so the image must hold at least that many.
  chain.texels.assign(image.pixels.begin(), image.pixels.begin() + static_cast<std::ptrdiff_t>(base));
  chain.levels.push_back({image.width, image.height, 0});
  while (chain.levels.back().width > 1 || chain.levels.back().height > 1) {
    const MipLevel above = chain.levels.back();
    const MipLevel level{std::max(1, above.width / 2), std::max(1, above.height / 2),
                         static_cast<std::int32_t>(chain.texels.size())};
    chain.texels.resize(chain.texels.size() + static_cast<std::size_t>(level.width) * level.height);
    // Both pointers are taken after the resize, because growing the vector may move its storage.
    const std::uint32_t* src = chain.level_texels(chain.levels.size() - 1);
    std::uint32_t* dst = chain.texels.data() + level.offset;
    // A side of 1 stays 1: its texels are averaged with themselves.
    const int dx = above.width > 1 ? 1 : 0, dy = above.height > 1 ? 1 : 0;
    for (int y = 0; y < level.height; ++y)
      for (int x = 0; x < level.width; ++x) {
        // With a 5 × 3 level above, the new level is 2 × 1; x = 1 reads columns 2 and 3, and
        // column 4 is never read.
        const int sx = x * (dx + 1), sy = y * (dy + 1);
        const std::uint32_t a = src[static_cast<std::size_t>(sy) * above.width + sx],
                            b = src[static_cast<std::size_t>(sy) * above.width + sx + dx],
                            c = src[static_cast<std::size_t>(sy + dy) * above.width + sx],
                            d = src[static_cast<std::size_t>(sy + dy) * above.width + sx + dx];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          const std::uint32_t sum =
              ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
          // Each byte is averaged on its own and rounded to nearest: 1 + 1 + 2 + 2 = 6 gives (6 +
          // 2) / 4 = 2. The largest sum, 1020, gives 255, so no byte spills into the next.
          out |= ((sum + 2) / 4) << shift;
        }
        dst[static_cast<std::size_t>(y) * level.width + x] = out;
      }
    chain.levels.push_back(level);
  }
  return chain;
}

}  // namespace rigview::engine
