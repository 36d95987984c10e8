#pragma once
// From draw calls to set-up triangles listed in the screen tiles they touch. A frame's draw calls are cut
// into runs of consecutive calls and each run is lit, clipped, set up and binned on a thread of its own
// into its own TileBins; a tile is then drawn from every run's list, run after run, so the triangles
// reach each pixel in the order they were submitted whatever the thread count.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device.h"
#include "engine/geometry.h"
#include "engine/software/clip.h"
#include "engine/software/raster.h"

namespace rigview::engine {

// What a draw call's vertices need, taken from the device's state when the call was made.
struct VertexInputs {
  static constexpr int kMaxLights = 8;
  struct DirectionalLight {
    Vec3 to_light;
    ColorValue diffuse;
  };
  Matrix wvp, normal_matrix;
  std::array<DirectionalLight, kMaxLights> lights{};
  int light_count = 0;
  ColorValue ambient_sum;  // material ambient x (global + lights' ambient) + emissive
  ColorValue diffuse;      // the material's
  bool lighting = true, normalize_normals = false, flat = false;
  bool vertex_colours = false;  // the geometry's vertices carry their diffuse colour
  Cull cull = Cull::None;
  Viewport viewport;
  DrawRect rect;
  GuardBand band{};
};

struct DrawCall {
  std::shared_ptr<const MeshGeometry> geometry;  // kept alive until the frame is drawn
  std::uint32_t attribute = 0;
  VertexInputs inputs;
  DrawState state;
};

class TileBins {
 public:
  static constexpr int kTileSize = 64;

  // Forgets what was binned; the target is tiles_x x tiles_y tiles.
  void reset(int tiles_x, int tiles_y);
  // Sets up the call's triangles and lists each in the tiles it may touch; `draw` is the call's index
  // in the frame, which the triangles carry.
  void add(const DrawCall& call, std::uint32_t draw);

  const std::vector<std::uint32_t>& tile(int index) const { return bins_[static_cast<std::size_t>(index)]; }
  const TriangleSetup& triangle(std::uint32_t index) const { return triangles_[index]; }
  std::size_t triangle_count() const { return triangles_.size(); }

 private:
  // A vertex of the geometry being drawn, transformed and lit.
  struct Shaded {
    ClipVertex clip;
    ScreenVertex screen;  // when no clipping is needed
    std::uint32_t outcode;
  };
  void submit(const VertexInputs& in, std::uint32_t draw, const Shaded& a, const Shaded& b, const Shaded& c);
  void bin(const VertexInputs& in, std::uint32_t draw, const ScreenVertex& a, const ScreenVertex& b,
           const ScreenVertex& c, const ClipVertex& lit, bool even);

  int tiles_x_ = 0, tiles_y_ = 0;
  std::vector<TriangleSetup> triangles_;
  std::vector<std::vector<std::uint32_t>> bins_;
  // Per call: what every vertex of the geometry became, and which of them are done.
  std::vector<Shaded> transformed_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t call_id_ = 0;
};

}  // namespace rigview::engine
