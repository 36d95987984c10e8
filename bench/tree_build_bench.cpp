// The inventory half of a build cycle: categories, report reading and every builder, on a large report.
#include <benchmark/benchmark.h>

#include <sstream>

#include "inventory/report_sections.h"
#include "model/slot_switches.h"
#include "tree/tree_build.h"

namespace rigview {
namespace {

// Every section at the largest count its builder still acts on; list sections and USB hubs full.
std::string large_report() {
  std::string text;
  for (const ReportSection& s : kReportSections) {
    int n = 3;
    if (s.layout == SectionLayout::List) n = 255;
    if (s.id == SectionId::Usb) n = 255;
    if (s.id == SectionId::Pci) n = 7;
    if (s.id == SectionId::Enclosure) n = 1;
    if (s.id == SectionId::Wireless) n = 4;
    text += std::string(s.label) + "\r\n" + std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i)
      for (int v = 0; v < s.lines; ++v)
        text += (s.id == SectionId::Pci
                     ? std::string(v == 0 ? "PCI EXPRESS X16 SLOT" : "4")
                     : "USB PS/2 cpu chip card case RJ45 Front Fan SATA value " + std::to_string(i)) +
                "\r\n";
  }
  return text + "\r\n";
}

void BM_BuildTree(benchmark::State& state) {
  const std::string report = large_report();
  InventoryState inventory;
  SlotSwitches slots;
  std::size_t nodes = 0;
  for (auto _ : state) {
    apply_reset_column(slots);
    std::istringstream in(report);
    const ReadResult result = build_tree(in, "HOST", "127.0.0.1", inventory, slots);
    if (result.end != ReadEnd::Completed) state.SkipWithError("report did not read to the end");
    nodes = inventory.tree.size();
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["report_bytes"] = static_cast<double>(report.size());
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rigview
