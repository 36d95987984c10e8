#pragma once
// Clipping for the reference rasterizer: a triangle in clip space is cut to the depth range and to a
// guard band around the drawable pixels, so every vertex that reaches the rasterizer lies within a few
// thousand pixels of the screen and its fixed-point edge functions cannot overflow.
#include <array>
#include <cstddef>

#include "engine/math/types.h"

namespace rigview::engine {

// A vertex after the world, view and projection transforms, with its lit colour.
struct ClipVertex {
  float x, y, z, w;
  float r, g, b, a;
  float u, v;
};

// The pixels a draw may touch: the viewport cut to the render target, as [x0, x1) x [y0, y1).
struct DrawRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};
DrawRect draw_rect(const Viewport& viewport, int target_width, int target_height);

// The guard band as limits on x / w and y / w, the viewport's mapping being what it is: kGuardPixels
// beyond every side of the draw rectangle.
struct GuardBand {
  static constexpr float kGuardPixels = 8192;
  float x_min, x_max, y_min, y_max;
};
GuardBand guard_band(const Viewport& viewport, const DrawRect& rect);

// Below this w a vertex counts as in the camera's plane (the near plane of any sane projection lies far
// beyond it).
constexpr double kMinW = 1e-6;

// True when the vertex lies within the depth range and the guard band: a triangle of such vertices needs
// no clipping. Written so that NaN fails every test.
inline bool inside_clip_volume(const ClipVertex& v, const GuardBand& band) {
  return v.z >= 0 && v.z <= v.w && v.w >= static_cast<float>(kMinW) && v.x >= band.x_min * v.w &&
         v.x <= band.x_max * v.w && v.y >= band.y_min * v.w && v.y <= band.y_max * v.w;
}

// Cuts the triangle to 0 <= z <= w, w > 0 and the guard band. The result is a convex polygon of 3 to
// kMaxClipped vertices in the triangle's winding, or 0 vertices when nothing is left. Vertices with a
// coordinate that is not finite leave nothing.
inline constexpr std::size_t kMaxClipped = 3 + 7;
std::size_t clip_triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                          const GuardBand& band, std::array<ClipVertex, kMaxClipped>& out);

}  // namespace rigview::engine
