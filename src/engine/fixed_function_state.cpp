/*
 * Stores the fixed-function pipeline state in plain arrays and seeds it in the constructor. A
 * device built on it starts with identity transforms, depth test and write on, lighting on,
 * Gouraud shading, solid fill, counter-clockwise culling, less-or-equal depth compare and opaque
 * blending.
 */
#include "engine/fixed_function_state.h"

namespace rigview::engine {

FixedFunctionState::FixedFunctionState() {
  transforms_.fill(Matrix::identity());
  // The fixed-function defaults the engine relies on.
  SetRenderState(RenderState::ZEnable, 1);
  SetRenderState(RenderState::ZWriteEnable, 1);
  SetRenderState(RenderState::Lighting, 1);
  SetRenderState(RenderState::ShadeMode, kShadeGouraud);
  SetRenderState(RenderState::FillMode, kFillSolid);
  SetRenderState(RenderState::CullMode, kCullCounterClockwise);
  SetRenderState(RenderState::ZFunc, kCompareLessEqual);
  SetRenderState(RenderState::SrcBlend, kBlendOne);
  SetRenderState(RenderState::DestBlend, kBlendZero);
}

void FixedFunctionState::SetTransform(TransformType type, const Matrix& m) {
  transforms_[static_cast<std::size_t>(type)] = m;
}

Matrix FixedFunctionState::GetTransform(TransformType type) const {
  return matrix(type);
}

void FixedFunctionState::SetLight(int index, const Light& light) {
  // Indices outside 0 to 7 are ignored instead of writing past the array.
  if (index >= 0 && index < kMaxLights) lights_[static_cast<std::size_t>(index)] = light;
}

void FixedFunctionState::LightEnable(int index, bool enable) {
  if (index >= 0 && index < kMaxLights) light_on_[static_cast<std::size_t>(index)] = enable;
}

void FixedFunctionState::SetRenderState(RenderState state, std::uint32_t value) {
  // Every listed RenderState value is below 256, so the mask leaves it unchanged and each state
  // gets its own slot; Lighting, 137, uses slot 137.
  states_[static_cast<std::size_t>(state) & 0xFF] = value;
}

std::uint32_t FixedFunctionState::GetRenderState(RenderState state) const {
  return states_[static_cast<std::size_t>(state) & 0xFF];
}

}  // namespace rigview::engine
