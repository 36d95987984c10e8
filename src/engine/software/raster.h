#pragma once
// Triangle set-up and drawing for the reference rasterizer. Set-up turns three screen vertices into
// exact fixed-point edge functions and attribute planes once; drawing fills the triangle's pixels inside
// one tile. Every pixel's value depends only on the set-up and the pixel, never on the tile, so a frame
// drawn tile by tile on any number of threads is the same to the byte.
#include <cstdint>

#include "engine/image.h"
#include "engine/mipmaps.h"
#include "engine/software/clip.h"

namespace rigview::engine {

// A vertex on screen: pixel position, depth, 1 / w, and the attributes divided by w for perspective-correct
// interpolation.
struct ScreenVertex {
  float x, y, z, inv_w;
  float r, g, b, a, u, v;
};
ScreenVertex to_screen(const ClipVertex& v, const Viewport& viewport);

// An attribute over the screen: value(x, y) = (at0 + (y - oy) * ddy) + (x - ox) * ddx.
struct Plane {
  float at0, ddx, ddy;
};

// What a draw call's triangles share.
struct DrawState {
  const MipChain* texture = nullptr;
  bool smooth = false;  // trilinear filtering, else point sampling of level 0
  bool depth_test = true, depth_write = true, blend = false;
};

struct TriangleSetup {
  std::int64_t ea[3], eb[3], ec[3];  // edge i at pixel (x, y): ea 256 x + eb 256 y + ec, inside when >= 0
  int x0, y0, x1, y1;                // bounding box in pixels, inclusive, within the draw rectangle
  float ox, oy;                      // where the planes start
  Plane z, w, red, green, blue, alpha, u, v;  // red to v divided by w
  bool constant_colour;                       // flat, or all corners lit alike: the colour is cr, cg, cb, ca
  float cr, cg, cb, ca;
  std::uint32_t draw;
};

enum class Cull { None, Clockwise, CounterClockwise };

// False when the triangle has no area or is culled. The caller sets constant_colour and cr to ca when the
// corners are lit alike; flat shading takes corner 0's colour.
bool setup_triangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, Cull cull,
                    bool flat, const DrawRect& rect, TriangleSetup& out);

// Whether any pixel of the rectangle [x0, x1] x [y0, y1] can lie inside all three edges (exact, but may
// say yes for a rectangle the triangle only passes near).
bool may_touch(const TriangleSetup& t, int x0, int y0, int x1, int y1);

struct RenderTarget {
  std::uint32_t* color;
  float* depth;
  int width;  // pixels a row
};

// Draws the triangle's pixels within [x0, x1] x [y0, y1] (inclusive).
void draw_triangle_in(const TriangleSetup& t, const DrawState& state, const RenderTarget& target, int x0,
                      int y0, int x1, int y1);

}  // namespace rigview::engine
