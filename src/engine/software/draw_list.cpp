#include "engine/software/draw_list.h"

#include <algorithm>

#include "engine/math/math.h"

namespace rigview::engine {
namespace {

// Outcode bits: outside one side of the view (a triangle with all three corners outside the same side
// is dropped), and needing the clipper.
enum : std::uint32_t {
  kLeft = 1,
  kRight = 2,
  kBelow = 4,
  kAbove = 8,
  kNear = 16,
  kFar = 32,
  kNeedsClipping = 64,
};

// Lighting in world space: for the rigid view matrices the engine uses it equals the camera-space
// result. Colour = emissive + ambient x (global ambient + lights' ambient) + sum of diffuse x max(N.L, 0),
// clamped; alpha from the diffuse. The diffuse is the vertex's colour when the geometry has one (the
// pipeline's default diffuse source), else the material's.
void shade_vertex(const VertexInputs& in, const MeshVertex& v, ClipVertex& c) {
  const Vec4 p = transform({v.position.x, v.position.y, v.position.z, 1}, in.wvp);
  c.x = p.x, c.y = p.y, c.z = p.z, c.w = p.w;
  c.u = v.u, c.v = v.v;
  const ColorValue& diffuse = in.vertex_colours ? v.colour : in.diffuse;
  if (!in.lighting) {
    // Unlit: the vertex colour, white when the vertex has none.
    if (in.vertex_colours)
      c.r = v.colour.r, c.g = v.colour.g, c.b = v.colour.b, c.a = v.colour.a;
    else
      c.r = c.g = c.b = c.a = 1;
    return;
  }
  float r = in.ambient_sum.r, g = in.ambient_sum.g, b = in.ambient_sum.b;
  if (in.light_count > 0) {
    Vec3 n = transform_normal(v.normal, in.normal_matrix);
    if (in.normalize_normals) n = normalize(n);
    for (int i = 0; i < in.light_count; ++i) {
      const VertexInputs::DirectionalLight& l = in.lights[static_cast<std::size_t>(i)];
      const float d = dot(n, l.to_light);
      if (d <= 0) continue;
      r += diffuse.r * l.diffuse.r * d;
      g += diffuse.g * l.diffuse.g * d;
      b += diffuse.b * l.diffuse.b * d;
    }
  }
  c.r = std::min(r, 1.0f), c.g = std::min(g, 1.0f), c.b = std::min(b, 1.0f);
  c.a = std::clamp(diffuse.a, 0.0f, 1.0f);
}

std::uint32_t outcode(const ClipVertex& c, const GuardBand& band) {
  std::uint32_t code = 0;
  if (c.x < -c.w) code |= kLeft;
  if (c.x > c.w) code |= kRight;
  if (c.y < -c.w) code |= kBelow;
  if (c.y > c.w) code |= kAbove;
  if (c.z < 0) code |= kNear;
  if (c.z > c.w) code |= kFar;
  if (!inside_clip_volume(c, band)) code |= kNeedsClipping;
  return code;
}

}  // namespace

void TileBins::reset(int tiles_x, int tiles_y) {
  tiles_x_ = tiles_x, tiles_y_ = tiles_y;
  triangles_.clear();
  bins_.resize(static_cast<std::size_t>(tiles_x) * tiles_y);
  for (auto& b : bins_) b.clear();
}

void TileBins::add(const DrawCall& call, std::uint32_t draw) {
  const MeshGeometry& geometry = *call.geometry;
  const VertexInputs& in = call.inputs;
  if (transformed_.size() < geometry.vertices.size()) {
    transformed_.resize(geometry.vertices.size());
    stamp_.assign(geometry.vertices.size(), 0);
  }
  if (++call_id_ == 0) {  // the stamp wrapped: forget every stamp once
    std::fill(stamp_.begin(), stamp_.end(), 0);
    call_id_ = 1;
  }
  auto vertex = [&](std::uint32_t i) -> const Shaded& {
    Shaded& s = transformed_[i];
    if (stamp_[i] != call_id_) {
      shade_vertex(in, geometry.vertices[i], s.clip);
      s.outcode = outcode(s.clip, in.band);
      if (!(s.outcode & kNeedsClipping)) s.screen = to_screen(s.clip, in.viewport);
      stamp_[i] = call_id_;
    }
    return s;
  };
  const std::size_t n = std::min(geometry.triangles.size(), geometry.attributes.size());
  for (std::size_t t = 0; t < n; ++t) {
    if (geometry.attributes[t] != call.attribute) continue;
    const auto& tri = geometry.triangles[t];
    if (tri[0] >= geometry.vertices.size() || tri[1] >= geometry.vertices.size() ||
        tri[2] >= geometry.vertices.size())
      continue;
    submit(in, draw, vertex(tri[0]), vertex(tri[1]), vertex(tri[2]));
  }
}

// Triangles wholly outside one side of the view are dropped; the rest are clipped only when a vertex
// leaves the depth range or the guard band.
void TileBins::submit(const VertexInputs& in, std::uint32_t draw, const Shaded& a, const Shaded& b,
                      const Shaded& c) {
  if (a.outcode & b.outcode & c.outcode & ~kNeedsClipping) return;
  // Corners lit alike (flat faces under directional lights) give the triangle one exact colour.
  const bool even = a.clip.r == b.clip.r && a.clip.r == c.clip.r && a.clip.g == b.clip.g &&
                    a.clip.g == c.clip.g && a.clip.b == b.clip.b && a.clip.b == c.clip.b &&
                    a.clip.a == b.clip.a && a.clip.a == c.clip.a;
  if (!((a.outcode | b.outcode | c.outcode) & kNeedsClipping))
    return bin(in, draw, a.screen, b.screen, c.screen, a.clip, even);
  std::array<ClipVertex, kMaxClipped> polygon;
  const std::size_t count = clip_triangle(a.clip, b.clip, c.clip, in.band, polygon);
  if (count < 3) return;
  std::array<ScreenVertex, kMaxClipped> s;
  for (std::size_t i = 0; i < count; ++i) s[i] = to_screen(polygon[i], in.viewport);
  for (std::size_t i = 1; i + 1 < count; ++i) bin(in, draw, s[0], s[i], s[i + 1], a.clip, even);
}

// Sets the triangle up and lists it in every tile it may touch. `lit` is the first corner's colour, the
// whole triangle's when `even`.
void TileBins::bin(const VertexInputs& in, std::uint32_t draw, const ScreenVertex& a, const ScreenVertex& b,
                   const ScreenVertex& c, const ClipVertex& lit, bool even) {
  TriangleSetup& t = triangles_.emplace_back();
  t.constant_colour = even;
  t.cr = lit.r, t.cg = lit.g, t.cb = lit.b, t.ca = lit.a;
  if (!setup_triangle(a, b, c, in.cull, in.flat, in.rect, t)) {
    triangles_.pop_back();
    return;
  }
  t.draw = draw;
  const auto index = static_cast<std::uint32_t>(triangles_.size() - 1);
  const int tx0 = t.x0 / kTileSize, tx1 = t.x1 / kTileSize, ty0 = t.y0 / kTileSize, ty1 = t.y1 / kTileSize;
  const bool one_tile = tx0 == tx1 && ty0 == ty1;
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      if (!one_tile && !may_touch(t, tx * kTileSize, ty * kTileSize, tx * kTileSize + kTileSize - 1,
                                  ty * kTileSize + kTileSize - 1))
        continue;
      bins_[static_cast<std::size_t>(ty) * tiles_x_ + tx].push_back(index);
    }
}

}  // namespace rigview::engine
