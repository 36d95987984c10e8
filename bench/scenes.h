#pragma once
// Scenes the rendering benchmarks share.
#include <cmath>
#include <memory>
#include <string>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/geometry.h"
#include "virtual_pc/virtual_pc.h"

namespace rigview::bench {

// A sphere of 2 x rings x segments triangles, wound clockwise as seen from outside, with normals.
inline std::shared_ptr<engine::MeshGeometry> sphere(int rings, int segments, float radius) {
  auto g = std::make_shared<engine::MeshGeometry>();
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
      const float phi = 2 * 3.14159265f * static_cast<float>(s) / static_cast<float>(segments);
      const engine::Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      g->vertices.push_back({n * radius, n, static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rings)});
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s), b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(segments + 1), d = c + 1;
      // Clockwise seen from outside.
      g->triangles.push_back({a, c, b});
      g->triangles.push_back({b, c, d});
      g->attributes.push_back(0);
      g->attributes.push_back(0);
    }
  return g;
}

// A scene on one device that draws a whole frame (clear, draw, present) on each call.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void frame() = 0;
  virtual std::size_t triangles() const = 0;
  engine::Device* device() const { return init_.device(); }
  bool ok() const { return ok_; }
  // The "Smooth textures" render setting, for the frames from now on.
  void set_smooth_textures(bool on) { util_.set_smooth_textures(on); }

 protected:
  Scene(engine::DeviceType type, int width, int height, engine::PresentTarget present)
      : ok_(init_.CreateWindowedDevice({width, height, std::move(present)}, 0, type, false)) {
    util_.ApplyDefaultScene();
  }
  engine::D3DInit init_{nullptr, engine::any_opengl_device_factory};
  engine::D3DUtil util_{init_};
  bool ok_;
};

// The sphere of 51,200 triangles in the default scene with both lights.
class SphereScene : public Scene {
 public:
  SphereScene(engine::DeviceType type, int width, int height, engine::PresentTarget present = nullptr)
      : Scene(type, width, height, std::move(present)) {
    if (!ok_) return;
    util_.ToggleSecondLight();
    auto mesh = root_->AddD3DXMesh(sphere(160, 160, 7));
    mesh->SetMaterial(0, engine::D3DUtil::default_material());
    mesh->bUseMaterials = true;
    triangles_ = mesh->mesh->triangles.size();
  }
  void frame() override {
    util_.ClearTarget(0xFF000000);
    device()->BeginScene();
    root_->Render(*device());
    device()->EndScene();
    util_.PresentFrame();
  }
  std::size_t triangles() const override { return triangles_; }

 private:
  engine::FramePtr root_ = engine::NewChildFrame(nullptr);
  std::size_t triangles_ = 0;
};

// The assembled virtual PC with every view-all part shown (textures, translucency, both lights),
// turned a little so the inside shows, as the desktop program draws it.
class VirtualPcScene : public Scene {
 public:
  VirtualPcScene(engine::DeviceType type, int width, int height, const std::string& media,
                 engine::PresentTarget present = nullptr)
      : Scene(type, width, height, std::move(present)), pc_(init_, util_, media) {
    if (!ok_) return;
    pc_.load_start();
    pc_.ViewAllParts();
    const float x = static_cast<float>(width) / 2, y = static_cast<float>(height) / 2;
    // About 37 degrees: a drag of a fifth of the view's width.
    const float d = static_cast<float>(width) * 0.073f;
    pc_.view_press(rigview::kLeftButton, x + d, y - d - 21);
    pc_.view_move(rigview::kLeftButton, x - d, y + d - 21);
    pc_.view_release(x - d, y + d - 21);
  }
  void frame() override { pc_.RenderScene(); }
  std::size_t triangles() const override { return count(pc_.scene_root()); }

 private:
  static std::size_t count(const engine::CD3DFrame* f) {
    if (!f || !f->Enabled) return 0;
    std::size_t n = 0;
    for (int i = 0; i < f->GetChildMeshCount(); ++i) n += f->GetChildMesh(i)->mesh->triangles.size();
    for (int i = 0; i < f->GetChildFrameCount(); ++i) n += count(f->GetChildFrame(i).get());
    return n;
  }
  VirtualPc pc_;
};

}  // namespace rigview::bench
