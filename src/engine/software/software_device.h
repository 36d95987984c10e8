#pragma once
// The reference rasterizer: the whole fixed-function pipeline on the CPU, drawing into its own colour
// and depth buffers. Per-vertex lighting with directional lights, clipping at the near and far planes and
// at a guard band around the screen, Gouraud or flat shading, perspective-correct texturing modulated by
// the lit colour, depth test, alpha blending, back faces (counter-clockwise on screen) culled.
//
// Draw calls are lit, clipped, set up and sorted into tiles of the screen as they come; the tiles are
// drawn at Present (or when the back buffer is read) by a pool of threads, each tile's triangles in the
// order they were submitted, so the picture is the same to the byte on any number of threads.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/fixed_function_state.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/software/clip.h"
#include "engine/software/raster.h"
#include "engine/software/worker_pool.h"

namespace rigview::engine {

class SoftwareTexture : public Texture {
 public:
  explicit SoftwareTexture(Image image) : image_(std::move(image)) {}
  int width() const override { return image_.width; }
  int height() const override { return image_.height; }
  const Image& image() const { return image_; }

 private:
  Image image_;
};

class SoftwareDevice : public FixedFunctionState {
 public:
  // threads 0: WorkerPool::default_threads() (the machine's cores, or RIGVIEW_RENDER_THREADS).
  SoftwareDevice(int width, int height, PresentTarget target = nullptr, int threads = 0);

  void SetTexture(int stage, std::shared_ptr<Texture> texture) override;
  void Clear(std::uint32_t color, float z) override;
  void BeginScene() override {}
  void EndScene() override {}
  // Draws what is pending and hands the frame over; the back buffer's content is undefined afterwards
  // (the buffers are swapped, not copied).
  void Present() override;
  CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
  bool Reset() override;
  void DrawSubset(const MeshGeometry& geometry, std::uint32_t attribute) override;
  std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path& path) override;

  // The frame being drawn (the back buffer, with everything drawn so far) and the one presented last.
  const Image& back_buffer();
  const Image& front_buffer() const { return front_; }
  void set_present_target(PresentTarget target) { target_ = std::move(target); }
  // Resizes the buffers (the view was resized); the viewport becomes the whole target.
  void resize(int width, int height) override;
  int threads() const { return pool_.threads(); }

  static constexpr int kTileSize = 64;

 private:
  // A vertex of the geometry being drawn, transformed and lit.
  struct Shaded {
    ClipVertex clip;
    ScreenVertex screen;  // when no clipping is needed
    std::uint32_t outcode;
  };

  void shade_vertex(const MeshVertex& in, Shaded& out) const;
  void submit_triangle(const Shaded& a, const Shaded& b, const Shaded& c);
  void bin(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const ClipVertex& lit,
           bool even);
  void flush();
  void draw_tile(int tile);

  std::shared_ptr<SoftwareTexture> texture_;
  Image color_, front_;
  std::vector<float> depth_;
  PresentTarget target_;
  WorkerPool pool_;

  // The frame's pending work: a clear, then set-up triangles listed per tile in submission order.
  struct PendingClear {
    bool pending = false;
    std::uint32_t color = 0;
    float z = 1;
  } clear_;
  int tiles_x_ = 0, tiles_y_ = 0;
  std::vector<TriangleSetup> triangles_;
  std::vector<std::vector<std::uint32_t>> bins_;
  std::vector<DrawState> draws_;
  std::vector<std::shared_ptr<SoftwareTexture>> draw_textures_;  // kept alive until drawn

  // Per draw: what every vertex of the geometry became, and which of them are done.
  std::vector<Shaded> transformed_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t draw_id_ = 0;
  // Per draw: the lighting and transform inputs, the pixels it may touch and the guard band.
  Matrix wvp_;
  Matrix normal_matrix_;
  struct ActiveLight {
    Vec3 to_light;
    ColorValue diffuse;
  };
  std::vector<ActiveLight> active_;
  ColorValue ambient_sum_;  // material ambient x (global + lights' ambient) + emissive
  DrawRect rect_;
  GuardBand band_{};
  Cull cull_ = Cull::None;
  bool flat_ = false, lighting_ = true, normalize_normals_ = false;
};

}  // namespace rigview::engine
