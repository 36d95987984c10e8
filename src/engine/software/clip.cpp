#include "engine/software/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rigview::engine {
namespace {

// The fixed-point rasterizer stays exact for coordinates within 2^21 pixels; targets are held well below.
constexpr std::int64_t kMaxTarget = std::int64_t{1} << 20;

// Clipping runs in double precision: float inputs near their limits neither overflow nor lose the edge
// directions when a vertex lies 10^12 pixels away.
struct DVertex {
  double x, y, z, w, r, g, b, a, u, v;
};

DVertex widen(const ClipVertex& c) {
  return {c.x, c.y, c.z, c.w, c.r, c.g, c.b, c.a, c.u, c.v};
}

ClipVertex narrow(const DVertex& d) {
  auto f = [](double v) { return static_cast<float>(v); };
  return {f(d.x), f(d.y), f(d.z), f(d.w), f(d.r), f(d.g), f(d.b), f(d.a), f(d.u), f(d.v)};
}

DVertex lerp(const DVertex& p, const DVertex& q, double t) {
  auto l = [t](double a, double b) { return a + (b - a) * t; };
  return {l(p.x, q.x), l(p.y, q.y), l(p.z, q.z), l(p.w, q.w), l(p.r, q.r),
          l(p.g, q.g), l(p.b, q.b), l(p.a, q.a), l(p.u, q.u), l(p.v, q.v)};
}

bool finite_position(const ClipVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

DrawRect draw_rect(const Viewport& viewport, int target_width, int target_height) {
  const std::int64_t w = std::min<std::int64_t>(target_width, kMaxTarget);
  const std::int64_t h = std::min<std::int64_t>(target_height, kMaxTarget);
  const std::int64_t x0 = std::min<std::int64_t>(viewport.x, w), y0 = std::min<std::int64_t>(viewport.y, h);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{viewport.x} + viewport.width, w);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{viewport.y} + viewport.height, h);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// Screen x = vx + (x / w + 1) * width / 2 and screen y = vy + (1 - y / w) * height / 2, solved for x / w
// and y / w at the band's pixel limits.
GuardBand guard_band(const Viewport& viewport, const DrawRect& rect) {
  const double g = GuardBand::kGuardPixels;
  const double vx = viewport.x, vy = viewport.y;
  const double w = std::max(1u, viewport.width), h = std::max(1u, viewport.height);
  auto f = [](double v) { return static_cast<float>(v); };
  return {f(2 * (rect.x0 - g - vx) / w - 1), f(2 * (rect.x1 + g - vx) / w - 1),
          f(1 - 2 * (rect.y1 + g - vy) / h), f(1 - 2 * (rect.y0 - g - vy) / h)};
}

// Sutherland-Hodgman, one plane after the other; each plane adds at most one vertex.
std::size_t clip_triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                          const GuardBand& band, std::array<ClipVertex, kMaxClipped>& out) {
  if (!finite_position(a) || !finite_position(b) || !finite_position(c)) return 0;
  std::array<DVertex, kMaxClipped> buf_a{widen(a), widen(b), widen(c)}, buf_b{};
  DVertex* in = buf_a.data();
  DVertex* next = buf_b.data();
  std::size_t count = 3;
  // Signed distances: inside where non-negative.
  const double x_min = band.x_min, x_max = band.x_max, y_min = band.y_min, y_max = band.y_max;
  auto distance = [&](int plane, const DVertex& v) {
    switch (plane) {
      case 0:
        return v.z;
      case 1:
        return v.w - v.z;
      case 2:
        return v.w - kMinW;
      case 3:
        return v.x - x_min * v.w;
      case 4:
        return x_max * v.w - v.x;
      case 5:
        return v.y - y_min * v.w;
      default:
        return y_max * v.w - v.y;
    }
  };
  for (int plane = 0; plane < 7; ++plane) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const DVertex& p = in[i];
      const DVertex& q = in[(i + 1) % count];
      const double dp = distance(plane, p), dq = distance(plane, q);
      if (dp >= 0) next[n++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        // From the end nearer the plane, then put exactly on it: the ends may lie 10^30 away, where the
        // crossing would otherwise be lost to cancellation.
        DVertex& v = next[n++];
        v = std::abs(dp) <= std::abs(dq) ? lerp(p, q, dp / (dp - dq)) : lerp(q, p, dq / (dq - dp));
        switch (plane) {
          case 0:
            v.z = 0;
            break;
          case 1:
            v.z = v.w;
            break;
          case 2:
            v.w = kMinW;
            break;
          case 3:
            v.x = x_min * v.w;
            break;
          case 4:
            v.x = x_max * v.w;
            break;
          case 5:
            v.y = y_min * v.w;
            break;
          default:
            v.y = y_max * v.w;
            break;
        }
      }
    }
    count = n;
    std::swap(in, next);
    if (count < 3) return 0;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = narrow(in[i]);
  return count;
}

}  // namespace rigview::engine
