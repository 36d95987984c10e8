// The fleet table over 1,000 hosts: reading their snapshots (each a scan of the recorded desktop, its
// identity and serials made its own, one in ten with a previous snapshot), working out the rows and
// flags, and writing the HTML page.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "fleet/report.h"
#include "scan/linux/linux_provider.h"
#include "snapshot/capture.h"
#include "snapshot/json.h"
#include "snapshot/store.h"

namespace {

using namespace rigview;

const std::filesystem::path kMachine = std::string(RIGVIEW_TEST_DATA) + "/sysroots/desktop";
const std::filesystem::path kFleet = std::filesystem::temp_directory_path() / "rigview-fleet-bench";
constexpr int kHosts = 1000;

// Total bytes of the host snapshots written, not counting the .previous files; make_fleet adds to
// it only once, and BM_FleetRead reports it as MB.
std::size_t g_bytes = 0;

void make_fleet() {
  // The static flag lets both benchmarks share one fleet: the first call builds it, and later
  // calls return at once.
  static bool made = false;
  if (made) return;
  made = true;
  // Clears any files left from an earlier run, so the read sees only this run's hosts.
  std::filesystem::remove_all(kFleet);
  std::filesystem::create_directories(kFleet);
  LinuxProvider provider(kMachine);
  ScanObserver quiet;
  ReportScanner scanner(provider, {}, quiet);
  scanner.scan_pc(kFleet / "report");
  // The report file is removed after the scan so that the folder holds only snapshots when
  // read_fleet lists it.
  std::filesystem::remove(kFleet / "report");
  const snapshot::Snapshot base = snapshot::capture(scanner, provider, snapshot::this_host());
  for (int n = 0; n < kHosts; ++n) {
    snapshot::Snapshot s = base;
    const std::string tag = std::to_string(n);
    s.host_name = "pc" + tag;
    // Pads the tag to 32 characters, so every machine id differs: host 7 gives 31 'a's then "7",
    // and host 999 gives 29 'a's then "999".
    s.identity.machine = std::string(32 - tag.size(), 'a') + tag;
    s.identity.board_serial = "BSN" + tag;
    for (auto& section : s.sections)
      for (auto& instance : section.instances)
        for (auto& [name, value] : instance.properties)
          if (name == "SerialNumber") value = wmi::Value::of("SN" + tag + "-" + value.string);
    const auto path = kFleet / ("pc" + tag + ".rigview.json");
    snapshot::write_snapshot(s, path);
    g_bytes += std::filesystem::file_size(path);
    // Hosts 0, 10, …, 990 get a previous snapshot: 100 hosts, each the same as the current one.
    if (n % 10 == 0) snapshot::write_snapshot(s, kFleet / ("pc" + tag + ".rigview.json.previous"));
  }
}

void BM_FleetRead(benchmark::State& state) {
  make_fleet();
  for (auto _ : state) {
    // Reading and building the report are both inside the loop, so each iteration parses all 1,000
    // files again.
    const fleet::Report report = fleet::make_report(fleet::read_fleet(kFleet), {});
    benchmark::DoNotOptimize(report.flags.size());
  }
  state.counters["hosts"] = kHosts;
  state.counters["MB"] = static_cast<double>(g_bytes) / 1e6;
}
BENCHMARK(BM_FleetRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FleetHtml(benchmark::State& state) {
  make_fleet();
  // The report is built once outside the loop, so only the rendering is timed; bytes keeps the
  // size of the last page.
  const fleet::Report report = fleet::make_report(fleet::read_fleet(kFleet), {});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = fleet::render(report, fleet::Format::Html);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["page_kB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_FleetHtml)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
