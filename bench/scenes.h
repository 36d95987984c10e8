#pragma once
// Scenes the rendering benchmarks share.
#include <cmath>
#include <memory>

#include "engine/geometry.h"

namespace rigview::bench {

// A sphere of 2 x rings x segments triangles, wound clockwise as seen from outside, with normals.
inline std::shared_ptr<engine::MeshGeometry> sphere(int rings, int segments, float radius) {
  auto g = std::make_shared<engine::MeshGeometry>();
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
      const float phi = 2 * 3.14159265f * static_cast<float>(s) / static_cast<float>(segments);
      const engine::Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      g->vertices.push_back({n * radius, n, static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rings)});
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s), b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(segments + 1), d = c + 1;
      // Clockwise seen from outside.
      g->triangles.push_back({a, c, b});
      g->triangles.push_back({b, c, d});
      g->attributes.push_back(0);
      g->attributes.push_back(0);
    }
  return g;
}

}  // namespace rigview::bench
