// Build-time checks of the generated model's geometry, every slot placed as the assembly places it:
// no part passes through the case's walls, and no part floats: each touches some other part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model_triangles.h"

namespace rigview::test {
namespace {

using Tri = ModelTri;
using Model = ModelTriangles;

const Model& model() {
  static const Model m;
  return m;
}

// Where the segment a-b crosses the triangle strictly inside both.
bool crosses(Vec3 a, Vec3 b, const Tri& t) {
  const float da = dot(a - t.p[0], t.n), db = dot(b - t.p[0], t.n);
  const float eps = 1e-3f;
  if ((da > -eps && db > -eps) || (da < eps && db < eps)) return false;
  const float s = da / (da - db);
  const Vec3 x{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
  for (int e = 0; e < 3; ++e) {
    const Vec3 edge = t.p[(e + 1) % 3] - t.p[e];
    if (dot(cross(edge, x - t.p[e]), t.n) < 1e-5f) return false;
  }
  return true;
}

// Every slot on at once (alternatives too) stays within what the reference rasterizer draws at 60 frames
// a second on one core.
TEST(ModelGeometry, EverySlotTogetherStaysWithinTheTriangleBudget) {
  std::printf("%zu triangles in all %zu slots\n", model().tris.size(), model().slots.size());
  EXPECT_LE(model().tris.size(), 60000u);
}

TEST(ModelGeometry, NothingPassesThroughTheCaseWalls) {
  const Model& m = model();
  const int chassis = m.slot_index("slot_vm1");
  std::vector<const Tri*> walls;
  for (const Tri& t : m.tris)
    if (t.wall) walls.push_back(&t);
  ASSERT_FALSE(walls.empty());
  std::set<std::string> pierce;
  for (const Tri& t : m.tris) {
    if (t.slot == chassis) continue;
    for (int e = 0; e < 3; ++e)
      for (const Tri* w : walls)
        if (crosses(t.p[e], t.p[(e + 1) % 3], *w)) {
          pierce.insert(m.slots[static_cast<std::size_t>(t.slot)]);
          break;
        }
  }
  for (const auto& s : pierce) ADD_FAILURE() << s << " passes through the case";
}

float point_triangle_distance(Vec3 p, const Tri& t) {
  // Inside the prism over the triangle: the plane distance; else the nearest edge.
  bool inside = true;
  for (int e = 0; e < 3; ++e) inside = inside && dot(cross(t.p[(e + 1) % 3] - t.p[e], p - t.p[e]), t.n) >= 0;
  if (inside) return std::fabs(dot(p - t.p[0], t.n));
  float best = 1e30f;
  for (int e = 0; e < 3; ++e) {
    const Vec3 a = t.p[e], ab = t.p[(e + 1) % 3] - a;
    const float len2 = dot(ab, ab);
    const float s = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const Vec3 d = p - Vec3{a.x + ab.x * s, a.y + ab.y * s, a.z + ab.z * s};
    best = std::min(best, std::sqrt(dot(d, d)));
  }
  return best;
}

TEST(ModelGeometry, EveryPartTouchesAnother) {
  const Model& m = model();
  const float reach = 0.05f;  // model units: 2.5 mm
  const int base = m.slot_index("slot_base1");
  // Triangles by grid cell, for the near-point search.
  const float cell = 0.5f;
  auto key = [&](float x, float y, float z) {
    return std::tuple{static_cast<int>(std::floor(x / cell)), static_cast<int>(std::floor(y / cell)),
                      static_cast<int>(std::floor(z / cell))};
  };
  std::map<std::tuple<int, int, int>, std::vector<const Tri*>> grid;
  for (const Tri& t : m.tris) {
    Vec3 lo = t.p[0], hi = t.p[0];
    for (const Vec3& p : t.p) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const auto [x0, y0, z0] = key(lo.x - reach, lo.y - reach, lo.z - reach);
    const auto [x1, y1, z1] = key(hi.x + reach, hi.y + reach, hi.z + reach);
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z) grid[{x, y, z}].push_back(&t);
  }
  std::set<int> touching;
  for (const Tri& t : m.tris) {
    if (touching.count(t.slot)) continue;
    for (const Vec3& p : t.p) {
      const auto it = grid.find(key(p.x, p.y, p.z));
      if (it == grid.end()) continue;
      for (const Tri* o : it->second)
        if (o->slot != t.slot && point_triangle_distance(p, *o) <= reach) {
          touching.insert(t.slot);
          break;
        }
      if (touching.count(t.slot)) break;
    }
  }
  std::set<int> with_meshes;
  for (const Tri& t : m.tris) with_meshes.insert(t.slot);
  for (int s : with_meshes)
    if (s != base && !touching.count(s)) ADD_FAILURE() << m.slots[static_cast<std::size_t>(s)] << " floats";
}

}  // namespace
}  // namespace rigview::test
