#pragma once
// D3DUtil: the shared scene state around the current device (default camera, lights and material,
// the second-light switch) and the texture cache that mesh loading uses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d_init.h"
#include "engine/device.h"
#include "engine/math/math.h"

namespace rigview::engine {

class D3DUtil : public TextureCache {
 public:
  static constexpr float kFieldOfView = 3.1415f / 4;
  static constexpr float kNear = 1.0f, kFar = 3000.0f;

  explicit D3DUtil(D3DInit& init) : init_(init) {}

  // Resets projection, camera, world, light 0, material and render states to the defaults.
  void ApplyDefaultScene();
  // Switches light 1 between the second light (on) and off; tells the indicator.
  void ToggleSecondLight(const std::function<void(bool on)>& indicator = nullptr);
  void SetCameraView(Vec3 eye, Vec3 target, Vec3 up);
  void ClearTarget(std::uint32_t argb);
  void PresentFrame();
  static ColorValue MakeColorValue(float a, float r, float g, float b) { return {r, g, b, a}; }
  static Vec3 MakeVector(float x, float y, float z) { return {x, y, z}; }

  // The "Smooth textures" render setting: trilinear filtering with mipmaps instead of point sampling.
  // Kept across default-scene resets and given to the current device at once.
  void set_smooth_textures(bool on);
  bool smooth_textures() const { return smooth_textures_; }

  // Where texture names that do not resolve from the current directory are looked up: model files
  // name their textures by bare file names that lie beside them.
  void set_texture_folder(std::string folder) { texture_folder_ = std::move(folder); }
  // Textures by exact, case-sensitive name; a failed load is not cached.
  std::shared_ptr<Texture> LoadTextureCached(Device& device, const std::string& name) override;
  std::shared_ptr<Texture> FindCachedTexture(const std::string& name) const;
  void AddCachedTexture(std::shared_ptr<Texture> texture, const std::string& name);
  std::size_t cached_textures() const { return cache_.size(); }

  // The aspect ratio for a view: width / height, 1.0 when either is 0.
  static float aspect_for(int width, int height);

  const Matrix& identity() const { return identity_; }
  const Matrix& view() const { return view_; }
  void set_view(const Matrix& m) { view_ = m; }
  const Matrix& projection() const { return projection_; }
  const Light& first_light() const { return light0_; }
  const Light& second_light() const { return light1_; }
  bool second_light_on() const { return second_light_on_; }
  static Material default_material();

 private:
  D3DInit& init_;
  Matrix identity_ = Matrix::identity();
  Matrix view_ = Matrix::identity();
  Matrix projection_ = Matrix::identity();
  Light light0_, light1_;
  bool second_light_on_ = false;
  bool smooth_textures_ = false;
  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> cache_;
  std::string texture_folder_;
};

}  // namespace rigview::engine
