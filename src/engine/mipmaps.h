#pragma once
// A texture's smaller copies for minification, built once when the texture is loaded and shared by both
// devices, so that the reference rasterizer and OpenGL sample the same texels at every level.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image.h"

namespace rigview::engine {

// Three 32-bit numbers: the vector runs read them by index (textures are at most 16384 texels a side,
// so every offset fits).
struct MipLevel {
  std::int32_t width = 0, height = 0;
  std::int32_t offset = 0;  // of the level's first texel in MipChain::texels
};

// Level 0 is the image; each next level is half the size of the one before (rounded down, at least 1)
// down to 1 x 1, every texel the rounded average of the 2 x 2 block above it (an odd last row or column
// is left out). Texels as 0xAARRGGBB, each level row by row from the top.
struct MipChain {
  std::vector<std::uint32_t> texels;
  std::vector<MipLevel> levels;
  const std::uint32_t* level_texels(std::size_t i) const {
    return texels.data() + static_cast<std::size_t>(levels[i].offset);
  }
};

MipChain build_mip_chain(const Image& image);

}  // namespace rigview::engine
