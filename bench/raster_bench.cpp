// One full frame of the reference rasterizer at the 3D view's size (941 x 642): a sphere of 51,200
// triangles with two lights, cleared, drawn in both passes, presented.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"

namespace {

using namespace rigview::engine;

std::shared_ptr<MeshGeometry> sphere(int rings, int segments, float radius) {
  auto g = std::make_shared<MeshGeometry>();
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
      const float phi = 2 * 3.14159265f * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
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

void BM_FullFrame(benchmark::State& state) {
  D3DInit init;
  init.CreateWindowedDevice({941, 642, nullptr}, 0, DeviceType::Reference, false);
  D3DUtil util(init);
  util.ApplyDefaultScene();
  util.ToggleSecondLight();
  Device& dev = *init.device();
  auto root = NewChildFrame(nullptr);
  auto mesh = root->AddD3DXMesh(sphere(160, 160, 7));
  mesh->SetMaterial(0, D3DUtil::default_material());
  mesh->bUseMaterials = true;
  for (auto _ : state) {
    dev.BeginScene();
    util.ClearTarget(0xFF202020);
    root->Render(dev);
    dev.EndScene();
    util.PresentFrame();
  }
  state.counters["triangles"] = static_cast<double>(mesh->mesh->triangles.size());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
