#include "engine/software/raster.h"

#include "engine/software/rgba.h"
#include "engine/software/spans.h"
#include "engine/software/texture_sampling.h"

#include <algorithm>
#include <cmath>

namespace rigview::engine {
namespace {

constexpr std::int64_t kSubpixel = 256;  // 24.8 fixed point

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

// The pixels of a row inside all three edges, [first, last] within [x0, x1]: each edge's crossing is
// estimated in double precision and then settled with the exact edge function, so the span holds exactly
// the pixels a test of every pixel would pass, at a fraction of the cost.
// `inverse_step` holds 1 / (256 ea) for each edge, worked out once per triangle.
bool row_span(const TriangleSetup& t, const double (&inverse_step)[3], std::int64_t y, int x0, int x1,
              int& first, int& last) {
  int lo = x0, hi = x1;
  for (int i = 0; i < 3; ++i) {
    const std::int64_t step = t.ea[i] * kSubpixel;                // change from one pixel to the next
    const std::int64_t base = t.eb[i] * y * kSubpixel + t.ec[i];  // value at x = 0
    auto inside = [&](int x) { return step * x + base >= 0; };
    if (step == 0) {
      if (base < 0) return false;
      continue;
    }
    // An edge that passes the whole range either way needs no crossing worked out.
    const bool in_lo = inside(lo), in_hi = inside(hi);
    if (in_lo && in_hi) continue;
    if (!in_lo && !in_hi) return false;
    const double crossing = -static_cast<double>(base) * inverse_step[i];
    const double guess = std::clamp(crossing, static_cast<double>(lo) - 1, static_cast<double>(hi) + 1);
    // The guess may be a pixel off either way (truncation, rounding): the loops settle it exactly.
    int x = static_cast<int>(guess);
    if (step > 0) {  // inside from the crossing rightwards
      while (x <= hi && !inside(x)) ++x;
      while (x > lo && inside(x - 1)) --x;
      lo = std::max(lo, x);
    } else {  // inside up to the crossing
      while (x >= lo && !inside(x)) --x;
      while (x < hi && inside(x + 1)) ++x;
      hi = std::min(hi, x);
    }
    if (lo > hi) return false;
  }
  first = lo, last = hi;
  return true;
}

void draw_triangle_in(const TriangleSetup& t, const DrawState& state, const RenderTarget& target, int x0,
                      int y0, int x1, int y1) {
  x0 = std::max(x0, t.x0), x1 = std::min(x1, t.x1);
  y0 = std::max(y0, t.y0), y1 = std::min(y1, t.y1);
  if (x0 > x1 || y0 > y1) return;
  const MipChain* tex = state.texture;
  const bool smooth = tex && state.smooth;
  const sampling::Gradients gradients{t.u.ddx, t.v.ddx, t.w.ddx, t.u.ddy, t.v.ddy, t.w.ddy};
  const sampling::MipView mips =
      tex ? sampling::MipView{tex->texels.data(), tex->levels.data(), tex->levels.size()}
          : sampling::MipView{};
  const int tex_width = tex ? mips.levels[0].width : 0, tex_height = tex ? mips.levels[0].height : 0;
  const bool depth_test = state.depth_test, depth_write = state.depth_write, blend = state.blend;
  // The commonest case by far: one colour, no texture, no blending.
  const bool solid = t.constant_colour && !tex && !blend;
  // The next commonest: a texture under one colour, no blending.
  const bool textured_run = t.constant_colour && tex && !blend;
  const Rgba constant = Rgba::of(t.cr, t.cg, t.cb, t.ca);
  const std::uint32_t solid_colour = constant.pack();
  const Rgba colour_ddx =
      t.constant_colour ? Rgba::all(0) : Rgba::of(t.red.ddx, t.green.ddx, t.blue.ddx, t.alpha.ddx);

  double inverse_step[3];
  for (int i = 0; i < 3; ++i)
    inverse_step[i] = t.ea[i] == 0 ? 0.0 : 1.0 / static_cast<double>(t.ea[i] * kSubpixel);
  for (int y = y0; y <= y1; ++y) {
    int first = 0, last = -1;
    if (!row_span(t, inverse_step, y, x0, x1, first, last)) continue;
    const float dy = static_cast<float>(y) - t.oy;
    auto row = [dy](const Plane& p) { return p.at0 + dy * p.ddy; };
    const float rz = row(t.z), zdx = t.z.ddx;
    std::uint32_t* crow = target.color + static_cast<std::size_t>(y) * target.width;
    float* zrow = target.depth + static_cast<std::size_t>(y) * target.width;
    const SpanRow span{crow, zrow, rz, zdx, t.ox, depth_test, depth_write};
    if (solid) {
      for (int x = draw_solid_run(span, solid_colour, first, last); x <= last; ++x) {
        const float z = rz + (static_cast<float>(x) - t.ox) * zdx;
        if (depth_test && z > zrow[x]) continue;
        if (depth_write) zrow[x] = z;
        crow[x] = solid_colour;
      }
      continue;
    }
    const float rw = row(t.w), ru = row(t.u), rv = row(t.v);
    const Rgba colour_row =
        t.constant_colour ? Rgba::all(0) : Rgba::of(row(t.red), row(t.green), row(t.blue), row(t.alpha));
    if (textured_run) {
      const TexturedRow textured{mips, smooth, rw, ru, rv, gradients, {t.cb, t.cg, t.cr, t.ca}};
      first = draw_textured_run(span, textured, first, last);
    }
    for (int x = first; x <= last; ++x) {
      const float dx = static_cast<float>(x) - t.ox;
      const float z = rz + dx * zdx;
      if (depth_test && z > zrow[x]) continue;
      if (depth_write) zrow[x] = z;
      const float wpix = 1.0f / (rw + dx * t.w.ddx);
      Rgba c = t.constant_colour ? constant : (colour_row + Rgba::all(dx) * colour_ddx) * Rgba::all(wpix);
      if (tex) {
        // The texture's alpha replaces the material's.
        const float u = (ru + dx * t.u.ddx) * wpix, v = (rv + dx * t.v.ddx) * wpix;
        std::uint32_t sample;
        if (smooth) {
          const std::int32_t lod = sampling::level_of_detail(
              u, v, wpix, gradients, static_cast<float>(tex_width), static_cast<float>(tex_height));
          sample = sampling::smooth_texel(mips, sampling::fraction(u), sampling::fraction(v), lod);
        } else {
          sample = mips.texels[static_cast<std::size_t>(sampling::point_texel(v, tex_height)) * tex_width +
                               sampling::point_texel(u, tex_width)];
        }
        const Rgba texel = Rgba::unpack(sample);
        c = (c * texel).with_alpha_of(texel);
      }
      if (blend) {
        const float a = c.alpha();
        c = c * Rgba::all(a) + Rgba::unpack(crow[x]) * Rgba::all(1 - a);
      }
      crow[x] = c.pack();
    }
  }
}

}  // namespace rigview::engine
