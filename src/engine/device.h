#pragma once
// The drawing device the engine talks to: the fixed-function operations the scene graph, the scene
// utilities and picking use. A software device and an OpenGL device implement it; tests record it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/types.h"

namespace rigview::engine {

enum class TransformType { World, View, Projection };

// Render states by the numbers the fixed-function pipeline gives them.
enum class RenderState : std::uint32_t {
  ZEnable = 7,
  FillMode = 8,
  ShadeMode = 9,
  ZWriteEnable = 14,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  ZFunc = 23,
  AlphaBlendEnable = 27,
  Lighting = 137,
  Ambient = 139,
  NormalizeNormals = 143,
};

// Values of the render states above, by the pipeline's numbers.
enum ShadeMode : std::uint32_t { kShadeFlat = 1, kShadeGouraud = 2 };
enum FillMode : std::uint32_t { kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3 };
enum CullMode : std::uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };
enum CompareFunction : std::uint32_t {
  kCompareNever = 1,
  kCompareLess = 2,
  kCompareEqual = 3,
  kCompareLessEqual = 4,
  kCompareGreater = 5,
  kCompareNotEqual = 6,
  kCompareGreaterEqual = 7,
  kCompareAlways = 8,
};
enum Blend : std::uint32_t { kBlendZero = 1, kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6 };

// How texture stage 0 is sampled. Point: the texel under the pixel centre, no mipmaps (the pipeline's
// default, exact). Smooth: trilinear, bilinear between the two nearest mipmap levels and linear between
// them; bilinear from the full-size level when magnified.
enum class TextureFilter { Point, Smooth };

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0;
  bool operator==(const Material&) const = default;
};

enum class LightType { Point = 1, Spot = 2, Directional = 3 };

struct Light {
  LightType type = LightType::Directional;
  ColorValue diffuse, specular, ambient;
  Vec3 position, direction;
  float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
  bool operator==(const Light&) const = default;
};

// A decoded image on the device.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

struct MeshGeometry;
struct Image;

// Receives each presented frame, valid during the call only: a target copies what it keeps.
using PresentTarget = std::function<void(const Image&)>;

// Results of the cooperative-level test: the device can draw, is lost, or is lost and can be reset.
enum class CooperativeLevel { Ok, DeviceLost, DeviceNotReset };

class Device {
 public:
  virtual ~Device() = default;

  virtual void SetTransform(TransformType type, const Matrix& m) = 0;
  virtual Matrix GetTransform(TransformType type) const = 0;
  virtual void SetViewport(const Viewport& viewport) = 0;
  virtual Viewport GetViewport() const = 0;
  virtual void SetMaterial(const Material& material) = 0;
  virtual void SetLight(int index, const Light& light) = 0;
  virtual void LightEnable(int index, bool enable) = 0;
  virtual void SetRenderState(RenderState state, std::uint32_t value) = 0;
  virtual std::uint32_t GetRenderState(RenderState state) const = 0;
  // Texture stage 0; null clears it.
  virtual void SetTexture(int stage, std::shared_ptr<Texture> texture) = 0;
  virtual void SetTextureFilter(TextureFilter filter) = 0;
  virtual TextureFilter GetTextureFilter() const = 0;

  virtual void Clear(std::uint32_t color, float z) = 0;  // colour 0xAARRGGBB and depth, whole target
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  virtual CooperativeLevel TestCooperativeLevel() = 0;
  virtual bool Reset() = 0;
  // The view was resized: the target takes the new size and the viewport becomes the whole target.
  virtual void resize(int width, int height) = 0;

  // Draws the triangles of one attribute group with the current state. A device may draw later, up to
  // Present or a read of the frame; it keeps the geometry alive until then.
  virtual void DrawSubset(const std::shared_ptr<const MeshGeometry>& geometry, std::uint32_t attribute) = 0;
  // Decodes an image file; null when it cannot be read.
  virtual std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path& path) = 0;
};

// Textures by file name, shared between meshes; the scene utilities own the cache.
class TextureCache {
 public:
  virtual ~TextureCache() = default;
  // Null for an empty name or a file that cannot be loaded.
  virtual std::shared_ptr<Texture> LoadTextureCached(Device& device, const std::string& name) = 0;
};

}  // namespace rigview::engine
