// Snapshots on a recorded desktop machine: what writing the snapshot adds to a scan, opening one into the
// tree and the lit virtual PC, and an HTML export with the picture drawn on our reference rasterizer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/png_file.h"
#include "scan/linux/linux_provider.h"
#include "snapshot/capture.h"
#include "snapshot/export.h"
#include "snapshot/json.h"
#include "snapshot/open.h"
#include "snapshot/store.h"
#include "virtual_pc/virtual_pc.h"

namespace {

using namespace rigview;
using namespace rigview::engine;

const std::string kMedia = std::string(RIGVIEW_MEDIA_DIR) + "/";
const std::filesystem::path kMachine = std::string(RIGVIEW_TEST_DATA) + "/sysroots/desktop";
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "rigview-snapshot-bench";

// One scan of the recorded machine, its report and snapshot written to the bench folder.
struct Scanned {
  LinuxProvider provider{kMachine};
  ScanObserver quiet;
  ReportScanner scanner{provider, {}, quiet};
  std::filesystem::path snapshot_path = kFolder / snapshot::kSnapshotFile;
  Scanned() {
    std::filesystem::create_directories(kFolder);
    scanner.run_collectors();
    snapshot::store_scan(scanner.report_file_text(),
                         snapshot::capture(scanner, provider, snapshot::this_host()),
                         {kFolder / "report", snapshot_path});
  }
};

void BM_ScanReport(benchmark::State& state) {
  std::filesystem::create_directories(kFolder);
  for (auto _ : state) {
    LinuxProvider provider(kMachine);
    ScanObserver quiet;
    ReportScanner scanner(provider, {}, quiet);
    benchmark::DoNotOptimize(scanner.scan_pc(kFolder / "report").ok());
  }
}
BENCHMARK(BM_ScanReport)->Unit(benchmark::kMillisecond);

// What a scan does beyond collecting: capture every instance and store the report with the snapshot
// (keeping the old one).
void BM_SnapshotWrite(benchmark::State& state) {
  Scanned s;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const snapshot::Snapshot snap = snapshot::capture(s.scanner, s.provider, snapshot::this_host());
    benchmark::DoNotOptimize(
        snapshot::store_scan(s.scanner.report_file_text(), snap, {kFolder / "report", s.snapshot_path})
            .written.ok());
    bytes = std::filesystem::file_size(s.snapshot_path);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMillisecond);

struct Pc {
  Image frame;
  D3DInit init;
  D3DUtil util{init};
  std::unique_ptr<VirtualPc> pc;
  Pc() {
    init.CreateWindowedDevice(
        {kDesignedViewWidth, kDesignedViewHeight, [this](const Image& f) { frame = f; }}, 0,
        DeviceType::Reference, false);
    util.ApplyDefaultScene();
    pc = std::make_unique<VirtualPc>(init, util, kMedia);
    pc->load_start();
  }
};

// Reading the file, the tree and the model's slots, as opening a snapshot in the desktop program does.
void BM_SnapshotOpen(benchmark::State& state) {
  Scanned s;
  Pc pc;
  for (auto _ : state) {
    const auto read = snapshot::read_snapshot(s.snapshot_path);
    pc.pc->ResetVirtualView();
    InventoryState inventory;
    benchmark::DoNotOptimize(
        snapshot::build_from_snapshot(*read.snapshot, inventory, *pc.pc).builders_called);
  }
}
BENCHMARK(BM_SnapshotOpen)->Unit(benchmark::kMillisecond);

// A whole HTML export: read, build, draw the lit virtual PC, encode the picture, write the page.
void BM_ExportHtml(benchmark::State& state) {
  Scanned s;
  Pc pc;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto read = snapshot::read_snapshot(s.snapshot_path);
    pc.pc->ResetVirtualView();
    InventoryState inventory;
    snapshot::build_from_snapshot(*read.snapshot, inventory, *pc.pc);
    pc.pc->RenderScene();
    const std::string html =
        snapshot::export_html(*read.snapshot, inventory.tree, encode_png(pc.frame).value_or(""));
    benchmark::DoNotOptimize(write_file(kFolder / "report.html", html).ok());
    bytes = html.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);

// The export's two costly steps alone, on the virtual PC lit by the scan's snapshot.
struct LitPc {
  Scanned scanned;
  Pc pc;
  InventoryState inventory;
  LitPc() {
    snapshot::build_from_snapshot(*snapshot::read_snapshot(scanned.snapshot_path).snapshot, inventory,
                                  *pc.pc);
  }
};

void BM_DrawPicture(benchmark::State& state) {
  LitPc lit;
  for (auto _ : state) lit.pc.pc->RenderScene();
}
BENCHMARK(BM_DrawPicture)->Unit(benchmark::kMillisecond);

void BM_EncodePicture(benchmark::State& state) {
  LitPc lit;
  lit.pc.pc->RenderScene();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = encode_png(lit.pc.frame).value_or("").size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
