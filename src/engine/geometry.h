#pragma once
// The geometry container standing in for the platform's mesh: render vertices, triangles, and one
// attribute (subset number) per triangle.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/types.h"

namespace rigview::engine {

// Vertex format bits of the fixed-function pipeline.
enum Fvf : std::uint32_t { kFvfXyz = 0x002, kFvfNormal = 0x010, kFvfDiffuse = 0x040, kFvfTex1 = 0x100 };
inline constexpr std::uint32_t kFvfPositionNormalTex = kFvfXyz | kFvfNormal | kFvfTex1;  // 32-byte vertices

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  float u = 0, v = 0;
  ColorValue colour{1, 1, 1, 1};  // used only when the format has kFvfDiffuse
};

struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<std::uint32_t> attributes;  // one per triangle
  std::uint32_t fvf = kFvfPositionNormalTex;

  // The nearest triangle the ray (origin, dir) crosses, either face.
  struct Hit {
    std::uint32_t face;
    float u, v, dist;
  };
  std::optional<Hit> intersect(Vec3 origin, Vec3 dir) const;
};

}  // namespace rigview::engine
