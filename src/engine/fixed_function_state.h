#pragma once
// The state both drawing devices keep for the fixed-function pipeline: transforms, viewport, material,
// lights and render states, starting from the pipeline's defaults. Each device reads it when it draws.
#include <array>
#include <cstdint>

#include "engine/device.h"

namespace rigview::engine {

class FixedFunctionState : public Device {
 public:
  static constexpr int kMaxLights = 8;

  void SetTransform(TransformType type, const Matrix& m) override;
  Matrix GetTransform(TransformType type) const override;
  void SetViewport(const Viewport& viewport) override { viewport_ = viewport; }
  Viewport GetViewport() const override { return viewport_; }
  void SetMaterial(const Material& material) override { material_ = material; }
  void SetLight(int index, const Light& light) override;
  void LightEnable(int index, bool enable) override;
  void SetRenderState(RenderState state, std::uint32_t value) override;
  std::uint32_t GetRenderState(RenderState state) const override;
  void SetTextureFilter(TextureFilter filter) override { texture_filter_ = filter; }
  TextureFilter GetTextureFilter() const override { return texture_filter_; }

 protected:
  FixedFunctionState();
  const Matrix& matrix(TransformType type) const { return transforms_[static_cast<std::size_t>(type)]; }

  Viewport viewport_;
  Material material_;
  std::array<Light, kMaxLights> lights_{};
  std::array<bool, kMaxLights> light_on_{};
  TextureFilter texture_filter_ = TextureFilter::Point;

 private:
  std::array<Matrix, 3> transforms_;
  std::array<std::uint32_t, 256> states_{};
};

}  // namespace rigview::engine
