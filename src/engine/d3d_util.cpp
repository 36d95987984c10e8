/*
 * Applies the default scene to whatever device the D3DInit currently holds and keeps the matrices
 * and lights it set, so later calls can reuse them. Every device call is skipped while no device
 * exists. Textures are looked up in a cache keyed by name, then loaded from the slash-normalised
 * path, then from the texture folder by bare file name. Only successful loads are cached.
 */
#include "engine/d3d_util.h"

#include <filesystem>

namespace rigview::engine {
namespace {

Light directional(Vec3 direction, float ambient) {
  Light l;
  l.type = LightType::Directional;
  l.diffuse = {1, 1, 1, 1};
  l.specular = {0, 0, 0, 0};
  l.ambient = {ambient, ambient, ambient, 1};
  // The direction is normalised, so (-1,-1,-1) reaches the device as about (-0.577,-0.577,-0.577)
  // whatever length the caller passes.
  l.direction = normalize(direction);
  l.range = 10000;
  return l;
}

// Given to the Ambient render state by ApplyDefaultScene.
constexpr std::uint32_t kDefaultAmbient = 0x10101010;

}  // namespace

// The projection's aspect is width / height: the other way round the picture is stretched across the
// view (a round fan becomes a wide ellipse in the 941 x 642 view).
float D3DUtil::aspect_for(int width, int height) {
  // A zero size, as before the window exists, gives 1 instead of 0 or an infinite aspect from
  // dividing by zero.
  if (width == 0 || height == 0) return 1.0f;
  return static_cast<float>(width) / static_cast<float>(height);
}

Material D3DUtil::default_material() {
  Material m;
  m.diffuse = {0.5f, 0.5f, 0.5f, 1};
  m.ambient = {0.2f, 0.2f, 0.2f, 1};
  m.power = 10;
  return m;
}

void D3DUtil::ApplyDefaultScene() {
  Device* dev = init_.device();
  if (!dev) return;
  // For the 941 x 642 view this is about 1.466.
  const float aspect = aspect_for(init_.client_width(), init_.client_height());
  identity_ = Matrix::identity();
  projection_ = perspective_fov_lh(kFieldOfView, aspect, kNear, kFar);
  dev->SetTransform(TransformType::Projection, projection_);
  view_ = look_at_lh({0, 0, -20}, {0, 0, 0}, {0, 1, 0});
  dev->SetTransform(TransformType::View, view_);
  dev->SetTransform(TransformType::World, identity_);
  light0_ = directional({-1, -1, -1}, 0.1f);
  dev->SetLight(0, light0_);
  dev->LightEnable(0, true);
  light1_ = directional({1, -1, -1}, 0.3f);  // kept for the lights command; light 1 itself is untouched
  dev->SetMaterial(default_material());
  dev->SetRenderState(RenderState::Ambient, kDefaultAmbient);
  dev->SetRenderState(RenderState::Lighting, 1);
  dev->SetRenderState(RenderState::ZEnable, 1);
  dev->SetRenderState(RenderState::ShadeMode, kShadeGouraud);
  // The filter comes from the stored flag, so a reset keeps the user's choice instead of the
  // device's default.
  dev->SetTextureFilter(smooth_textures_ ? TextureFilter::Smooth : TextureFilter::Point);
}

void D3DUtil::set_smooth_textures(bool on) {
  smooth_textures_ = on;
  if (Device* dev = init_.device()) dev->SetTextureFilter(on ? TextureFilter::Smooth : TextureFilter::Point);
}

void D3DUtil::ToggleSecondLight(const std::function<void(bool)>& indicator) {
  Device* dev = init_.device();
  if (!dev) return;
  // Turning off writes light 0's values into slot 1 and disables it; turning on always rewrites
  // slot 1 with the second light first.
  if (!second_light_on_) {
    dev->SetLight(1, light1_);
    dev->LightEnable(1, true);
    second_light_on_ = true;
  } else {
    dev->SetLight(1, light0_);
    dev->LightEnable(1, false);
    second_light_on_ = false;
  }
  if (indicator) indicator(second_light_on_);
}

void D3DUtil::SetCameraView(Vec3 eye, Vec3 target, Vec3 up) {
  view_ = look_at_lh(eye, target, up);
  if (Device* dev = init_.device()) dev->SetTransform(TransformType::View, view_);
}

void D3DUtil::ClearTarget(std::uint32_t argb) {
  if (Device* dev = init_.device()) dev->Clear(argb, 1.0f);
}

void D3DUtil::PresentFrame() {
  if (Device* dev = init_.device()) dev->Present();
}

std::shared_ptr<Texture> D3DUtil::FindCachedTexture(const std::string& name) const {
  // Linear scan with exact string comparison; the first matching entry wins.
  for (const auto& [n, t] : cache_)
    if (n == name) return t;
  return nullptr;
}

void D3DUtil::AddCachedTexture(std::shared_ptr<Texture> texture, const std::string& name) {
  cache_.emplace_back(name, std::move(texture));
}

std::shared_ptr<Texture> D3DUtil::LoadTextureCached(Device& device, const std::string& name) {
  if (name.empty()) return nullptr;
  // The lookup uses the name as given, before slash conversion, so "a\\b.png" and "a/b.png" are
  // two cache entries.
  if (auto t = FindCachedTexture(name)) return t;
  // Model files name textures as Windows paths: backslashes become slashes.
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  // Only regular files: a FIFO or a device named by a model file would block or never end.
  auto load = [&device](const std::filesystem::path& file) -> std::shared_ptr<Texture> {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? device.CreateTextureFromFile(file) : nullptr;
  };
  auto texture = load(path);
  if (!texture && !texture_folder_.empty())
    texture = load(std::filesystem::path(texture_folder_) / std::filesystem::path(path).filename());
  if (!texture) return nullptr;
  // Cached under the original name, so the next request with the same string skips the file
  // system.
  AddCachedTexture(texture, name);
  return texture;
}

}  // namespace rigview::engine
