#pragma once
// Texel addressing and filtering of the reference rasterizer, shared by the one-pixel loop (raster.cpp)
// and the vector runs (span_kernels.h) so that both give the same bytes. Coordinates wrap; (0, 0) is the
// image's top-left corner and texel i covers [i, i + 1) / size, its centre at (i + 0.5) / size.
//
// Filtering is integer arithmetic on the texels' bytes, exact whatever the vector width. The functions
// have internal linkage and reach the texture through plain pointers, calling no inline function of a
// class or library: the AVX2 file compiles copies of its own, which the linker can never pick for
// callers on CPUs without AVX2.
#include <cstdint>
#include <cstring>

#include "engine/mipmaps.h"

namespace rigview::engine::sampling {

// How fast the texture coordinates change across the screen: per pixel right (dx) and down (dy) for the
// planes of u / w, v / w and 1 / w.
struct Gradients {
  float udx, vdx, wdx, udy, vdy, wdy;
};

// A texture's mipmap levels as the rasterizer reads them.
struct MipView {
  const std::uint32_t* texels;
  const MipLevel* levels;
  std::size_t count;
};

namespace {

// The fraction of a coordinate, 0 <= f <= 1 (1 only where a fraction just below it rounds up), by
// truncation (floor is a library call); 0 outside +-2^23, where every float is whole, and for NaN.
[[gnu::always_inline]] inline float fraction(float coord) {
  if (!(coord > -8388608.0f && coord < 8388608.0f)) return 0;
  float whole = static_cast<float>(static_cast<int>(coord));
  if (whole > coord) whole -= 1;
  return coord - whole;
}

// Point sampling: the texel under the coordinate, floor(f * size); f == 1 counts as the last texel.
[[gnu::always_inline]] inline int point_texel(float coord, int size) {
  const int i = static_cast<int>(fraction(coord) * static_cast<float>(size));
  return i < size ? i : size - 1;
}

// The level of detail in 1/256ths of a level: log2 of the largest change of a coordinate from one pixel
// to the next, in level 0's texels (the per-axis bound of the footprint, as GPUs approximate it), with
// log2 read off the float's bits (exponent plus mantissa, piecewise linear). At or below 0 the texture
// is magnified. NaN and infinities give the largest levels.
[[gnu::always_inline]] inline std::int32_t lod_bits(float a) {
  std::int32_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  return bits & 0x7FFFFFFF;
}
[[gnu::always_inline]] inline std::int32_t level_of_detail(float u, float v, float wpix, const Gradients& g,
                                                           float width, float height) {
  // Perspective-correct derivatives: d(u) = (d(u / w) - u d(1 / w)) w.
  const float dudx = (g.udx - u * g.wdx) * wpix, dvdx = (g.vdx - v * g.wdx) * wpix;
  const float dudy = (g.udy - u * g.wdy) * wpix, dvdy = (g.vdy - v * g.wdy) * wpix;
  std::int32_t m = lod_bits(dudx * width);
  const std::int32_t b = lod_bits(dvdx * height), c = lod_bits(dudy * width), d = lod_bits(dvdy * height);
  m = b > m ? b : m;
  m = c > m ? c : m;
  m = d > m ? d : m;
  return (m - 0x3F800000) >> 15;
}

// Two texels blended channel by channel, a + (b - a) f / 256 rounded, f in 0..256: two channels at a time
// in 16-bit fields, which hold 255 x 256 + 128 without carrying into the next.
[[gnu::always_inline]] inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag =
      ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u)) & 0xFF00FF00u;
  return rb | ag;
}

// Bilinear filtering of one level at the fractions fu, fv (0..1): the four texels around the point,
// weighted in 1/256ths. In texels the point is at f * size - 0.5; 128 + 256 f size is 256 times that
// plus one texel, never negative, so truncation is the floor.
inline std::uint32_t bilinear(const MipView& mips, std::size_t level, float fu, float fv) {
  const MipLevel& l = mips.levels[level];
  const auto su = static_cast<std::int32_t>(fu * static_cast<float>(l.width * 256) + 128.0f);
  const auto sv = static_cast<std::int32_t>(fv * static_cast<float>(l.height * 256) + 128.0f);
  int x0 = (su >> 8) - 1, y0 = (sv >> 8) - 1;  // -1 .. size - 1
  int x1 = x0 + 1, y1 = y0 + 1;                // 0 .. size
  if (x0 < 0) x0 = l.width - 1;
  if (y0 < 0) y0 = l.height - 1;
  if (x1 == l.width) x1 = 0;
  if (y1 == l.height) y1 = 0;
  const std::uint32_t* texels = mips.texels + static_cast<std::size_t>(l.offset);
  const std::uint32_t* row0 = texels + static_cast<std::size_t>(y0) * static_cast<std::size_t>(l.width);
  const std::uint32_t* row1 = texels + static_cast<std::size_t>(y1) * static_cast<std::size_t>(l.width);
  const auto fx = static_cast<std::uint32_t>(su & 255), fy = static_cast<std::uint32_t>(sv & 255);
  return lerp(lerp(row0[x0], row0[x1], fx), lerp(row1[x0], row1[x1], fx), fy);
}

// Trilinear filtering: bilinear on the two levels around the level of detail, blended by its fraction;
// bilinear on level 0 when magnified and on the smallest level beyond it.
inline std::uint32_t smooth_texel(const MipView& mips, float fu, float fv, std::int32_t lod) {
  if (lod <= 0) return bilinear(mips, 0, fu, fv);
  const std::size_t last = mips.count - 1;
  const auto level = static_cast<std::size_t>(lod >> 8);
  if (level >= last) return bilinear(mips, last, fu, fv);
  const auto f = static_cast<std::uint32_t>(lod & 255);
  const std::uint32_t near = bilinear(mips, level, fu, fv);
  return f == 0 ? near : lerp(near, bilinear(mips, level + 1, fu, fv), f);
}

}  // namespace
}  // namespace rigview::engine::sampling
