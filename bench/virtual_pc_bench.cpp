// The live virtual PC at the 3D view's size: assembling all 189 slots, one full redraw of the view-all
// model (on our reference rasterizer, and on the OpenGL device with whatever renderer the machine has,
// read back as the view receives it), and one pick.
#include <benchmark/benchmark.h>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "virtual_pc/virtual_pc.h"

namespace {

using namespace rigview;
using namespace rigview::engine;

const std::string kMedia = std::string(RIGVIEW_MEDIA_DIR) + "/";

struct Setup {
  D3DInit init{nullptr, any_opengl_device_factory};
  D3DUtil util{init};
  bool ok;
  explicit Setup(DeviceType type = DeviceType::Reference) {
    ok = init.CreateWindowedDevice({kDesignedViewWidth, kDesignedViewHeight, nullptr}, 0, type, false);
    util.ApplyDefaultScene();
  }
};

void BM_LoadStart(benchmark::State& state) {
  for (auto _ : state) {
    Setup s;
    VirtualPc pc(s.init, s.util, kMedia);
    pc.load_start();
    benchmark::DoNotOptimize(pc.model_ready());
  }
}
BENCHMARK(BM_LoadStart)->Unit(benchmark::kMillisecond);

void BM_RenderViewAll(benchmark::State& state) {
  const auto type = static_cast<DeviceType>(state.range(0));
  Setup s(type);
  if (!s.ok) return state.SkipWithError("no OpenGL renderer");
  state.SetLabel(type == DeviceType::Reference ? "reference rasterizer" : "OpenGL");
  VirtualPc pc(s.init, s.util, kMedia);
  pc.load_start();
  pc.ViewAllParts();
  pc.view_press(kLeftButton, 570, 200);
  pc.view_move(kLeftButton, 440, 330);  // turned, so the inside shows
  pc.view_release(440, 330);
  for (auto _ : state) pc.RenderScene();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderViewAll)
    ->Arg(static_cast<int>(DeviceType::Reference))
    ->Arg(static_cast<int>(DeviceType::Hardware))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Pick(benchmark::State& state) {
  Setup s;
  VirtualPc pc(s.init, s.util, kMedia);
  pc.load_start();
  pc.ViewAllParts();
  for (auto _ : state) {
    pc.view_press(kRightButton, 470, 321);
    pc.view_release(470, 321);
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
