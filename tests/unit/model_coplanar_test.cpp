// Build-time check of the generated model for z-fighting: among slots that can be on together, no two
// faces of different looks (diffuse colour or texture) lie in one plane and overlap, because the
// depth test then picks between them by rounding and the picture flickers as the model turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/software/software_device.h"
#include "model_triangles.h"
#include "tree/slot_series.h"

namespace rigview::test {
namespace {

constexpr float kPlaneTolerance = 1e-3f;  // model units: 0.05 mm
constexpr float kParallel = 0.9999f;      // cos of the angle between the normals
constexpr float kMinArea = 1e-6f;         // square model units: an overlap of 0.001 by 0.001

// Slot pairs the builders never switch on together: alternatives for one place. The processor builder
// switches slot_vm23 on and slot_vm24 off or the other way round; a USB device position holds a mouse
// or a keyboard.
struct Alternatives {
  std::string_view a, b;
};
std::vector<Alternatives> alternative_slots() {
  std::vector<Alternatives> out{{"slot_vm23", "slot_vm24"}};
  for (const UsbPosition& p : kUsbPositions) out.push_back({p.mouse, p.keyboard});
  return out;
}

// Area of the overlap of two triangles in the plane of the first: the second, projected, clipped by
// the first's three edges.
float overlap_area(const ModelTri& a, const ModelTri& b) {
  const Vec3 n = a.n;
  const Vec3 u0 = std::fabs(n.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 u = cross(n, u0);
  const float ul = std::sqrt(dot(u, u));
  u = {u.x / ul, u.y / ul, u.z / ul};
  const Vec3 v = cross(n, u);
  using P = std::array<float, 2>;
  auto flat = [&](Vec3 p) { return P{dot(p, u), dot(p, v)}; };
  auto signed_area = [](const std::vector<P>& poly) {
    float s = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const P& p = poly[i];
      const P& q = poly[(i + 1) % poly.size()];
      s += p[0] * q[1] - q[0] * p[1];
    }
    return s / 2;
  };
  std::vector<P> clip_by{flat(a.p[0]), flat(a.p[1]), flat(a.p[2])};
  if (signed_area(clip_by) < 0) std::swap(clip_by[1], clip_by[2]);
  std::vector<P> poly{flat(b.p[0]), flat(b.p[1]), flat(b.p[2])};
  for (int e = 0; e < 3 && !poly.empty(); ++e) {
    const P o = clip_by[e], d = clip_by[(e + 1) % 3];
    auto side = [&](const P& p) { return (d[0] - o[0]) * (p[1] - o[1]) - (d[1] - o[1]) * (p[0] - o[0]); };
    std::vector<P> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const P& p = poly[i];
      const P& q = poly[(i + 1) % poly.size()];
      const float sp = side(p), sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        const float t = sp / (sp - sq);
        out.push_back({p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t});
      }
    }
    poly = std::move(out);
  }
  return poly.size() < 3 ? 0 : std::fabs(signed_area(poly));
}

// Same plane, same facing. Faces back to back (a part resting on another) never show together: the
// engine culls back faces, so at most one of them is drawn from any side.
bool coplanar(const ModelTri& a, const ModelTri& b) {
  if (dot(a.n, b.n) < kParallel) return false;
  for (const Vec3& p : b.p)
    if (std::fabs(dot(p - a.p[0], a.n)) > kPlaneTolerance) return false;
  return true;
}

TEST(ModelCoplanar, NoTwoLooksShareAPlaneWhereTheyOverlap) {
  // Back-to-back faces are left out only because back faces are culled.
  ASSERT_EQ(engine::SoftwareDevice(1, 1).GetRenderState(engine::RenderState::CullMode),
            engine::kCullCounterClockwise);
  static const ModelTriangles m;
  std::set<std::pair<int, int>> alternatives;
  for (const auto& alt : alternative_slots()) {
    const int a = m.slot_index(alt.a), b = m.slot_index(alt.b);
    ASSERT_LT(a, static_cast<int>(m.slots.size())) << alt.a;
    ASSERT_LT(b, static_cast<int>(m.slots.size())) << alt.b;
    alternatives.insert({std::min(a, b), std::max(a, b)});
  }
  // Triangles by grid cell of their bounds, for the candidate pairs.
  const float cell = 0.5f;
  auto key = [&](float x) { return static_cast<int>(std::floor(x / cell)); };
  std::map<std::tuple<int, int, int>, std::vector<int>> grid;
  for (std::size_t i = 0; i < m.tris.size(); ++i) {
    const ModelTri& t = m.tris[i];
    Vec3 lo = t.p[0], hi = t.p[0];
    for (const Vec3& p : t.p) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    for (int x = key(lo.x - kPlaneTolerance); x <= key(hi.x + kPlaneTolerance); ++x)
      for (int y = key(lo.y - kPlaneTolerance); y <= key(hi.y + kPlaneTolerance); ++y)
        for (int z = key(lo.z - kPlaneTolerance); z <= key(hi.z + kPlaneTolerance); ++z)
          grid[{x, y, z}].push_back(static_cast<int>(i));
  }
  // Overlap area by frame pair.
  struct Clash {
    float area = 0;
    Vec3 where, normal;  // a corner of one clashing face, and its normal
  };
  std::map<std::pair<std::string, std::string>, Clash> clashes;
  std::set<std::pair<int, int>> seen;
  for (const auto& [cell_key, members] : grid)
    for (std::size_t i = 0; i < members.size(); ++i)
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        const ModelTri& a = m.tris[static_cast<std::size_t>(members[i])];
        const ModelTri& b = m.tris[static_cast<std::size_t>(members[j])];
        if (a.look == b.look) continue;
        if (alternatives.count({std::min(a.slot, b.slot), std::max(a.slot, b.slot)})) continue;
        if (!coplanar(a, b)) continue;
        if (!seen.insert({members[i], members[j]}).second) continue;
        const float area = overlap_area(a, b);
        if (area <= kMinArea) continue;
        auto name = [&](const ModelTri& t) {
          return m.slots[static_cast<std::size_t>(t.slot)] + " " +
                 m.frames[static_cast<std::size_t>(t.frame)];
        };
        auto first = name(a), second = name(b);
        if (second < first) std::swap(first, second);
        Clash& c = clashes[{first, second}];
        if (c.area == 0) c.where = a.p[0], c.normal = a.n;
        c.area += area;
      }
  for (const auto& [pair, c] : clashes)
    ADD_FAILURE() << pair.first << " | " << pair.second << ": " << c.area
                  << " square units share a plane, facing (" << c.normal.x << ", " << c.normal.y << ", "
                  << c.normal.z << ") through (" << c.where.x << ", " << c.where.y << ", " << c.where.z
                  << ")";
}

}  // namespace
}  // namespace rigview::test
