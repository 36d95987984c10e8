// libFuzzer target: any bytes as a ".x" file, loaded into frames and meshes as the engine loads them and
// drawn at 64 x 48 on the reference device. Every texture a material names is one small texture of odd
// size, sampled point by point for inputs of even length and smoothly (mipmaps) for odd ones.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/mesh.h"
#include "engine/software/software_device.h"
#include "engine/xfile/xfile.h"

namespace {

using namespace rigview::engine;

class OneTexture : public TextureCache {
 public:
  std::shared_ptr<Texture> LoadTextureCached(Device&, const std::string& name) override {
    return name.empty() ? nullptr : texture_;
  }

 private:
  std::shared_ptr<Texture> texture_ = std::make_shared<SoftwareTexture>(
      Image{5,
            3,
            {0xFFFF0000, 0x80FFFFFF, 0xFF0000FF, 0x00000000, 0xFF00FF00, 0xFF123456, 0x7F7F7F7F, 0xFFFFFFFF,
             0xFF000000, 0x01020304, 0xFFEEDDCC, 0x33221100, 0x44444444, 0xFF808080, 0xFF0000FF}});
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static D3DInit init = [] {
    D3DInit i;
    i.CreateWindowedDevice({64, 48, nullptr}, 0, DeviceType::Reference, false);
    return i;
  }();
  static D3DUtil util(init);
  static OneTexture textures;
  Device& dev = *init.device();
  util.set_smooth_textures(size % 2 == 1);
  util.ApplyDefaultScene();
  auto scene = NewChildFrame(nullptr);
  try {
    const x::XFile f = x::parse_xfile(std::span(data, size));
    for (const auto& o : f.objects) {
      try {
        if (o->is("Frame")) {
          CD3DFrame::LoadFrame(dev, *o, *scene, &textures);
        } else if (o->is("Mesh")) {
          auto mesh = std::make_shared<CD3DMesh>();
          if (mesh->InitFromXOF(dev, *o, &textures)) scene->AddMesh(mesh);
        }
      } catch (const x::XFileError&) {
      }
    }
  } catch (const x::XFileError&) {
    return 0;
  }
  dev.BeginScene();
  util.ClearTarget(0xFF000000u);
  scene->Render(dev);
  dev.EndScene();
  util.PresentFrame();
  return 0;
}
