#pragma once
// The reference rasterizer: the whole fixed-function pipeline on the CPU, drawing into its own colour
// and depth buffers. Per-vertex lighting with directional lights, clipping at the near and far planes and
// at a guard band around the screen,
// Gouraud or flat shading, perspective-correct texturing modulated by the lit colour, depth test,
// alpha blending, back faces (counter-clockwise on screen) culled.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/fixed_function_state.h"
#include "engine/geometry.h"
#include "engine/software/clip.h"
#include "engine/software/image.h"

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
  // Receives each presented frame.
  using PresentTarget = std::function<void(const Image&)>;

  SoftwareDevice(int width, int height, PresentTarget target = nullptr);

  void SetTexture(int stage, std::shared_ptr<Texture> texture) override;
  void Clear(std::uint32_t color, float z) override;
  void BeginScene() override {}
  void EndScene() override {}
  void Present() override;
  CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
  bool Reset() override;
  void DrawSubset(const MeshGeometry& geometry, std::uint32_t attribute) override;
  std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path& path) override;

  // The frame being drawn (the back buffer) and the one presented last.
  const Image& back_buffer() const { return color_; }
  const Image& front_buffer() const { return front_; }
  void set_present_target(PresentTarget target) { target_ = std::move(target); }
  // Resizes the buffers (the view was resized); the viewport becomes the whole target.
  void resize(int width, int height);

 private:
  struct ScreenVertex {
    float x, y, z, inv_w;
    float r, g, b, a, u, v;  // divided by w, for perspective-correct interpolation
  };

  void shade_vertex(const MeshVertex& in, ClipVertex& out) const;
  void draw_triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
  void rasterize(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
  ScreenVertex to_screen(const ClipVertex& v) const;

  // Per draw: the pixels it may touch and the guard band clipping keeps vertices in.
  DrawRect rect_;
  GuardBand band_{};

  std::shared_ptr<SoftwareTexture> texture_;
  Image color_, front_;
  std::vector<float> depth_;
  PresentTarget target_;

  // Per draw: what every vertex of the geometry became, and which of them are done.
  std::vector<ClipVertex> transformed_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t draw_id_ = 0;
  // Per draw: the lighting and transform inputs.
  Matrix wvp_;
  Matrix normal_matrix_;
  struct ActiveLight {
    Vec3 to_light;
    ColorValue diffuse;
  };
  std::vector<ActiveLight> active_;
  ColorValue ambient_sum_;  // material ambient x (global + lights' ambient) + emissive
};

}  // namespace rigview::engine
