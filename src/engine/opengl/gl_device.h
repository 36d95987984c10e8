#pragma once
// The hardware device: the fixed-function pipeline of OpenGL's compatibility profile, drawing into a
// framebuffer object of the view's size. Present reads the frame back and hands it to the view like the
// reference rasterizer does, so both devices fit the same widget.
#include <array>
#include <memory>
#include <vector>

#include "engine/fixed_function_state.h"
#include "engine/image.h"
#include "engine/opengl/egl_context.h"

namespace rigview::engine {

class OpenGLDevice : public FixedFunctionState {
 public:
  // Null when no OpenGL context can be had (with allow_software false: no hardware renderer).
  static std::unique_ptr<OpenGLDevice> create(int width, int height, PresentTarget target,
                                              bool allow_software = false);
  ~OpenGLDevice() override;

  void SetTexture(int stage, std::shared_ptr<Texture> texture) override;
  void Clear(std::uint32_t color, float z) override;
  void BeginScene() override {}
  void EndScene() override {}
  void Present() override;
  CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
  bool Reset() override;
  void DrawSubset(const std::shared_ptr<const MeshGeometry>& geometry, std::uint32_t attribute) override;
  std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path& path) override;

  const Image& front_buffer() const { return front_; }
  const std::string& renderer() const { return context_->renderer(); }
  void resize(int width, int height) override;

 private:
  OpenGLDevice(std::shared_ptr<EglContext> context, PresentTarget target);
  void release_framebuffer();
  void apply_state();
  void apply_lights();

  std::shared_ptr<EglContext> context_;
  PresentTarget target_;
  unsigned framebuffer_ = 0, colour_buffer_ = 0, depth_buffer_ = 0;
  int width_ = 0, height_ = 0;
  bool zero_to_one_depth_ = false;  // clip control: depth 0..w after the projection, as ours

  std::shared_ptr<Texture> texture_;
  Image front_;
  std::vector<std::uint32_t> readback_;
  std::vector<std::uint32_t> indices_;  // the subset being drawn
};

}  // namespace rigview::engine
