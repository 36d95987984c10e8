// libFuzzer target: any bytes as a ".x" file, loaded into frames and meshes as the engine loads them and
// drawn at 64 x 48 on the reference device.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/mesh.h"
#include "engine/xfile/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview::engine;
  static D3DInit init = [] {
    D3DInit i;
    i.CreateWindowedDevice({64, 48, nullptr}, 0, DeviceType::Reference, false);
    return i;
  }();
  static D3DUtil util(init);
  Device& dev = *init.device();
  util.ApplyDefaultScene();
  auto scene = NewChildFrame(nullptr);
  try {
    const x::XFile f = x::parse_xfile(std::span(data, size));
    for (const auto& o : f.objects) {
      try {
        if (o->is("Frame")) {
          CD3DFrame::LoadFrame(dev, *o, *scene, nullptr);
        } else if (o->is("Mesh")) {
          auto mesh = std::make_shared<CD3DMesh>();
          if (mesh->InitFromXOF(dev, *o, nullptr)) scene->AddMesh(mesh);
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
