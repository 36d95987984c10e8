// One full frame of the reference rasterizer at the 3D view's size (941 x 642): a sphere of 51,200
// triangles with two lights, cleared, drawn in both passes, presented.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "scenes.h"

namespace {

using namespace rigview::engine;

void BM_FullFrame(benchmark::State& state) {
  D3DInit init;
  init.CreateWindowedDevice({rigview::kDesignedViewWidth, rigview::kDesignedViewHeight, nullptr}, 0,
                            DeviceType::Reference, false);
  D3DUtil util(init);
  util.ApplyDefaultScene();
  util.ToggleSecondLight();
  Device& dev = *init.device();
  auto root = NewChildFrame(nullptr);
  auto mesh = root->AddD3DXMesh(rigview::bench::sphere(160, 160, 7));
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
