#include "engine/software/raster.h"

#include <algorithm>
#include <cmath>

namespace rigview::engine {
namespace {

constexpr std::int64_t kSubpixel = 256;  // 24.8 fixed point

float channel(std::uint32_t c, int shift) {
  return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
}

std::uint32_t pack(float r, float g, float b, float a) {
  // NaN (from a degenerate or hostile vertex) packs as 0.
  auto q = [](float v) { return static_cast<std::uint32_t>((v > 0 ? (v < 1 ? v : 1) : 0) * 255.0f + 0.5f); };
  return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Wrap addressing of a texture coordinate onto 0 .. size - 1, for any float.
int wrap(float coord, int size) {
  const float f = coord - std::floor(coord);  // 0 <= f <= 1, or NaN
  const int i = f >= 0 ? static_cast<int>(f * static_cast<float>(size)) : 0;
  return i < size ? i : size - 1;
}

}  // namespace

ScreenVertex to_screen(const ClipVertex& v, const Viewport& viewport) {
  const float inv_w = 1.0f / v.w;
  ScreenVertex s;
  s.x = static_cast<float>(viewport.x) + (v.x * inv_w + 1) * 0.5f * static_cast<float>(viewport.width);
  s.y = static_cast<float>(viewport.y) + (1 - v.y * inv_w) * 0.5f * static_cast<float>(viewport.height);
  s.z = viewport.min_z + v.z * inv_w * (viewport.max_z - viewport.min_z);
  s.inv_w = inv_w;
  s.r = v.r * inv_w, s.g = v.g * inv_w, s.b = v.b * inv_w, s.a = v.a * inv_w;
  s.u = v.u * inv_w, s.v = v.v * inv_w;
  return s;
}

bool setup_triangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, Cull cull,
                    bool flat, const DrawRect& rect, TriangleSetup& t) {
  // Twice the signed area; positive for triangles running clockwise on screen (y grows downwards).
  const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  if (area == 0 || !std::isfinite(area)) return false;
  if ((cull == Cull::CounterClockwise && area < 0) || (cull == Cull::Clockwise && area > 0)) return false;

  const float min_x = std::max<float>(static_cast<float>(rect.x0), std::floor(std::min({v0.x, v1.x, v2.x})));
  const float max_x =
      std::min<float>(static_cast<float>(rect.x1 - 1), std::ceil(std::max({v0.x, v1.x, v2.x})));
  const float min_y = std::max<float>(static_cast<float>(rect.y0), std::floor(std::min({v0.y, v1.y, v2.y})));
  const float max_y =
      std::min<float>(static_cast<float>(rect.y1 - 1), std::ceil(std::max({v0.y, v1.y, v2.y})));
  if (!(min_x <= max_x && min_y <= max_y)) return false;
  t.x0 = static_cast<int>(min_x), t.x1 = static_cast<int>(max_x);
  t.y0 = static_cast<int>(min_y), t.y1 = static_cast<int>(max_y);

  // Edge functions in 24.8 fixed point: exact, so pixels on an edge shared by two triangles go to exactly
  // one of them. Oriented so that inside is positive whichever way the triangle runs. Within 2^21 pixels
  // of the origin no product overflows; clipping keeps vertices inside the guard band, far within that,
  // so the clamp only bounds what rounding could add.
  constexpr float kLimit = 1 << 21;
  auto snap = [](float v) {
    const float c = v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
    return static_cast<std::int64_t>(std::lround(c * static_cast<float>(kSubpixel)));
  };
  const std::int64_t X[3] = {snap(v0.x), snap(v1.x), snap(v2.x)};
  const std::int64_t Y[3] = {snap(v0.y), snap(v1.y), snap(v2.y)};
  const std::int64_t fixed_area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (fixed_area == 0) return false;
  const std::int64_t sign = fixed_area > 0 ? 1 : -1;
  for (int i = 0; i < 3; ++i) {
    // Edge i runs between the two other corners.
    const int p = (i + 1) % 3, q = (i + 2) % 3;
    t.ea[i] = (Y[p] - Y[q]) * sign;
    t.eb[i] = (X[q] - X[p]) * sign;
    // Pixels exactly on an edge belong to it only if it is a top or left edge.
    const std::int64_t bias = (t.ea[i] > 0 || (t.ea[i] == 0 && t.eb[i] > 0)) ? 0 : -1;
    t.ec[i] = (X[p] * Y[q] - Y[p] * X[q]) * sign + bias;
  }

  // Attributes as planes over the screen from corner 0.
  t.ox = v0.x, t.oy = v0.y;
  auto plane = [&](float a0, float a1, float a2) {
    const float d1 = a1 - a0, d2 = a2 - a0;
    const float ddx = (d1 * (v2.y - v0.y) - d2 * (v1.y - v0.y)) / area;
    const float ddy = (d2 * (v1.x - v0.x) - d1 * (v2.x - v0.x)) / area;
    return Plane{a0, ddx, ddy};
  };
  t.z = plane(v0.z, v1.z, v2.z), t.w = plane(v0.inv_w, v1.inv_w, v2.inv_w);
  t.u = plane(v0.u, v1.u, v2.u), t.v = plane(v0.v, v1.v, v2.v);
  if (flat) {
    t.constant_colour = true;
    t.cr = v0.r / v0.inv_w, t.cg = v0.g / v0.inv_w, t.cb = v0.b / v0.inv_w, t.ca = v0.a / v0.inv_w;
  } else if (!t.constant_colour) {
    t.red = plane(v0.r, v1.r, v2.r), t.green = plane(v0.g, v1.g, v2.g), t.blue = plane(v0.b, v1.b, v2.b);
    t.alpha = plane(v0.a, v1.a, v2.a);
  }
  return true;
}

bool may_touch(const TriangleSetup& t, int x0, int y0, int x1, int y1) {
  for (int i = 0; i < 3; ++i) {
    // The corner of the rectangle where the edge function is largest.
    const std::int64_t x = (t.ea[i] > 0 ? x1 : x0) * kSubpixel, y = (t.eb[i] > 0 ? y1 : y0) * kSubpixel;
    if (t.ea[i] * x + t.eb[i] * y + t.ec[i] < 0) return false;
  }
  return true;
}

void draw_triangle_in(const TriangleSetup& t, const DrawState& state, const RenderTarget& target, int x0,
                      int y0, int x1, int y1) {
  x0 = std::max(x0, t.x0), x1 = std::min(x1, t.x1);
  y0 = std::max(y0, t.y0), y1 = std::min(y1, t.y1);
  if (x0 > x1 || y0 > y1) return;
  const Image* tex = state.texture;
  const bool depth_test = state.depth_test, depth_write = state.depth_write, blend = state.blend;
  // The commonest case by far: one colour, no texture, no blending.
  const bool solid = t.constant_colour && !tex && !blend;
  const std::uint32_t solid_colour = solid ? pack(t.cr, t.cg, t.cb, t.ca) : 0;

  for (int y = y0; y <= y1; ++y) {
    const std::int64_t X = x0 * kSubpixel, Y = y * kSubpixel;
    std::int64_t w0 = t.ea[0] * X + t.eb[0] * Y + t.ec[0];
    std::int64_t w1 = t.ea[1] * X + t.eb[1] * Y + t.ec[1];
    std::int64_t w2 = t.ea[2] * X + t.eb[2] * Y + t.ec[2];
    const std::int64_t s0 = t.ea[0] * kSubpixel, s1 = t.ea[1] * kSubpixel, s2 = t.ea[2] * kSubpixel;
    const float dy = static_cast<float>(y) - t.oy;
    auto row = [dy](const Plane& p) { return p.at0 + dy * p.ddy; };
    const float rz = row(t.z), rw = row(t.w), ru = row(t.u), rv = row(t.v);
    const float rr = t.constant_colour ? 0 : row(t.red), rg = t.constant_colour ? 0 : row(t.green);
    const float rb = t.constant_colour ? 0 : row(t.blue), ra = t.constant_colour ? 0 : row(t.alpha);
    std::uint32_t* crow = target.color + static_cast<std::size_t>(y) * target.width;
    float* zrow = target.depth + static_cast<std::size_t>(y) * target.width;
    for (int x = x0; x <= x1; ++x, w0 += s0, w1 += s1, w2 += s2) {
      if ((w0 | w1 | w2) < 0) continue;
      const float dx = static_cast<float>(x) - t.ox;
      const float z = rz + dx * t.z.ddx;
      if (depth_test && z > zrow[x]) continue;
      if (depth_write) zrow[x] = z;
      if (solid) {
        crow[x] = solid_colour;
        continue;
      }
      const float wpix = 1.0f / (rw + dx * t.w.ddx);
      float r, g, b, a;
      if (t.constant_colour) {
        r = t.cr, g = t.cg, b = t.cb, a = t.ca;
      } else {
        r = (rr + dx * t.red.ddx) * wpix;
        g = (rg + dx * t.green.ddx) * wpix;
        b = (rb + dx * t.blue.ddx) * wpix;
        a = (ra + dx * t.alpha.ddx) * wpix;
      }
      if (tex) {
        // Point sampling with wrap addressing; (0, 0) is the image's top-left corner.
        const float u = (ru + dx * t.u.ddx) * wpix, v = (rv + dx * t.v.ddx) * wpix;
        const std::uint32_t texel = tex->at(wrap(u, tex->width), wrap(v, tex->height));
        r *= channel(texel, 16), g *= channel(texel, 8), b *= channel(texel, 0);
        a = channel(texel, 24);  // the texture's alpha replaces the material's
      }
      if (blend) {
        const std::uint32_t d = crow[x];
        const float ia = 1 - a;
        r = r * a + channel(d, 16) * ia;
        g = g * a + channel(d, 8) * ia;
        b = b * a + channel(d, 0) * ia;
        a = a * a + channel(d, 24) * ia;
      }
      crow[x] = pack(r, g, b, a);
    }
  }
}

}  // namespace rigview::engine
