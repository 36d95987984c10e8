// Reading every sensor of the recorded modern desktop: the refresh the command line and the window run
// every second (goal: under 1 ms of CPU), and the first one, which also finds the sensors.
#include <benchmark/benchmark.h>

#include <string>

#include "sensors/monitor.h"
#include "sensors/output.h"

namespace rigview::sensors {
namespace {

const std::string kDesktop = std::string(RIGVIEW_TEST_DATA) + "/sensors/desktop";

void BM_SensorsRefresh(benchmark::State& state) {
  Monitor monitor(kDesktop);
  double seconds = 0;
  monitor.refresh(seconds);
  for (auto _ : state) {
    monitor.refresh(++seconds);
    benchmark::DoNotOptimize(monitor.rows().data());
  }
  state.counters["readings"] = static_cast<double>(monitor.rows().size());
}
BENCHMARK(BM_SensorsRefresh)->Unit(benchmark::kMicrosecond);

void BM_SensorsFirstRefresh(benchmark::State& state) {
  for (auto _ : state) {
    Monitor monitor(kDesktop);
    monitor.refresh(0);
    benchmark::DoNotOptimize(monitor.rows().data());
  }
}
BENCHMARK(BM_SensorsFirstRefresh)->Unit(benchmark::kMicrosecond);

// The same refresh on this machine's own /sys, whatever it holds.
void BM_SensorsRefreshLive(benchmark::State& state) {
  Monitor monitor("/");
  double seconds = 0;
  monitor.refresh(seconds);
  for (auto _ : state) {
    monitor.refresh(++seconds);
    benchmark::DoNotOptimize(monitor.rows().data());
  }
  state.counters["readings"] = static_cast<double>(monitor.rows().size());
}
BENCHMARK(BM_SensorsRefreshLive)->Unit(benchmark::kMicrosecond);

void BM_SensorsTextTable(benchmark::State& state) {
  Monitor monitor(kDesktop);
  monitor.refresh(0);
  for (auto _ : state) benchmark::DoNotOptimize(text_table(monitor.rows()));
}
BENCHMARK(BM_SensorsTextTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rigview::sensors

BENCHMARK_MAIN();
