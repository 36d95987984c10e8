// How snapshot work grows with the snapshot: comparing and exporting one part with many properties, a
// category with many parts, and reading files that reach the reader's bounds. Each should grow linearly
// (benchmark's complexity fit: "BigO" near N, not N^2).
#include <benchmark/benchmark.h>

#include <string>

#include "snapshot/diff.h"
#include "snapshot/export.h"
#include "snapshot/json.h"

namespace {

using namespace rigview;

// Every snapshot here starts as one section with only its label and class set, and no count,
// values or instances; callers fill sections[0] themselves.
snapshot::Snapshot one_section(std::string label, std::string class_name) {
  snapshot::Snapshot snap;
  snap.host_name = "bench";
  snapshot::Section section;
  section.label = std::move(label);
  section.class_name = std::move(class_name);
  snap.sections.push_back(std::move(section));
  return snap;
}

// The instance carries "Model" plus P0 to P(n-1), each holding its own index, so properties =
// 10000 gives 10001 properties in one instance.
snapshot::Snapshot wide_part(std::int64_t properties) {
  snapshot::Snapshot snap = one_section("Disk Drive", "Win32_DiskDrive");
  snapshot::Instance disk{true, {{"Model", wmi::Value::of("Disk")}}};
  for (std::int64_t i = 0; i < properties; ++i)
    disk.properties.emplace_back("P" + std::to_string(i), wmi::Value::of(i));
  snap.sections[0].count = 1;
  snap.sections[0].values = {"IDE", "Disk"};
  snap.sections[0].instances.push_back(std::move(disk));
  return snap;
}

// Each hub adds one display value and one instance with a single "Name" property, so values and
// instances both grow to `parts` entries and count matches them.
snapshot::Snapshot many_usb_parts(std::int64_t parts) {
  snapshot::Snapshot snap = one_section("USB", "Win32_USBHub");
  snap.sections[0].count = static_cast<int>(parts);
  for (std::int64_t i = 0; i < parts; ++i) {
    const std::string name = "USB device " + std::to_string(i);
    snap.sections[0].values.push_back(name);
    snap.sections[0].instances.push_back({true, {{"Name", wmi::Value::of(name)}}});
  }
  return snap;
}

void BM_DiffWidePart(benchmark::State& state) {
  const snapshot::Snapshot before = wide_part(state.range(0));
  snapshot::Snapshot after = before;
  // The two snapshots differ only in the last property, so compare has to walk the whole instance
  // to find the single change.
  after.sections[0].instances[0].properties.back().second = wmi::Value::of(-1);
  for (auto _ : state) benchmark::DoNotOptimize(snapshot::compare(before, after).size());
  // The complexity fit uses the property count as N.
  state.SetComplexityN(state.range(0));
}
// RangeMultiplier 2 over 10000 to 40000 runs N = 10000, 20000 and 40000, enough points for the
// fit.
BENCHMARK(BM_DiffWidePart)
    ->RangeMultiplier(2)
    ->Range(10000, 40000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ExportWidePart(benchmark::State& state) {
  const snapshot::Snapshot snap = wide_part(state.range(0));
  // Only the text export is timed; the snapshot is built once before the loop.
  for (auto _ : state)
    benchmark::DoNotOptimize(snapshot::export_document(snap, snapshot::ExportFormat::Text).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExportWidePart)
    ->RangeMultiplier(2)
    ->Range(10000, 40000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ExportManyParts(benchmark::State& state) {
  // N here is the number of USB parts in one category, each exported as HTML.
  const snapshot::Snapshot snap = many_usb_parts(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(snapshot::export_document(snap, snapshot::ExportFormat::Html).size());
  state.SetComplexityN(state.range(0));
}
// The arguments double except the last, which is 32767 rather than 32768.
BENCHMARK(BM_ExportManyParts)->Arg(8192)->Arg(16384)->Arg(32767)->Complexity()->Unit(benchmark::kMillisecond);

// The JSON of a wide part read back: each member appended, not looked up.
void BM_ReadWidePart(benchmark::State& state) {
  // The JSON is written once outside the loop, so only parsing is timed.
  const std::string text = snapshot::to_json(wide_part(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(snapshot::parse_snapshot(text).snapshot.has_value());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWidePart)
    ->RangeMultiplier(2)
    ->Range(10000, 40000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// 64 MiB of "[": refused at the nesting bound.
void BM_ReadOpenLists(benchmark::State& state) {
  // The input is exactly kMaxSnapshotBytes long, so it is not refused on size.
  const std::string text(snapshot::kMaxSnapshotBytes, '[');
  for (auto _ : state) benchmark::DoNotOptimize(snapshot::parse_snapshot(text).error.size());
}
BENCHMARK(BM_ReadOpenLists)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
