// The live virtual PC on the reference device at the 3D view's size: assembling all 189 slots, one
// full redraw of the view-all model, and one pick.
#include <benchmark/benchmark.h>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "model/virtual_pc.h"

namespace {

using namespace rigview;
using namespace rigview::engine;

const std::string kMedia = std::string(RIGVIEW_MEDIA_DIR) + "/";

struct Setup {
  D3DInit init;
  D3DUtil util{init};
  Setup() {
    init.CreateWindowedDevice({941, 642, nullptr}, 0, DeviceType::Reference, false);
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
  Setup s;
  VirtualPc pc(s.init, s.util, kMedia);
  pc.load_start();
  pc.ViewAllParts();
  pc.view_press(kLeftButton, 470, 300);
  pc.view_move(kLeftButton, 440, 330);  // turned, so the inside shows
  pc.view_release();
  for (auto _ : state) pc.RenderScene();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderViewAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pick(benchmark::State& state) {
  Setup s;
  VirtualPc pc(s.init, s.util, kMedia);
  pc.load_start();
  pc.ViewAllParts();
  for (auto _ : state) {
    pc.view_press(kRightButton, 470, 321);
    pc.view_release();
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
