// libFuzzer target: any bytes as a file of a fleet folder (an Ansible result, or a snapshot inside one).
// Properties: a refusal always says why; a snapshot read from it makes a fleet (itself twice, once with
// itself as the previous scan) whose rows, flags and pages never crash, whose JSON page parses, whose text
// page holds no control character but line ends; its GLPI and Prometheus exports never crash either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fleet/report.h"
#include "snapshot/export_glpi.h"
#include "snapshot/export_prometheus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview;
  fleet::TreeResult result =
      fleet::parse_tree_result(std::string_view(reinterpret_cast<const char*>(data), size));
  using Kind = fleet::TreeResult::Kind;
  if ((result.kind == Kind::Damaged || result.kind == Kind::Failure) && result.message.empty()) std::abort();
  if ((result.kind == Kind::Snapshot) != result.snapshot.has_value()) std::abort();
  fleet::Fleet f;
  if (result.snapshot) {
    f.hosts.push_back({"a", "a", result.snapshot, result.snapshot, {}, {}});
    f.hosts.push_back({"b\x1b", "b", result.snapshot, std::nullopt, {}, {}});
    (void)snapshot::export_glpi(*result.snapshot);
    (void)snapshot::export_prometheus(*result.snapshot);
  } else if (result.kind == Kind::Failure) {
    f.hosts.push_back({"c", "c", std::nullopt, std::nullopt, result.message, {}});
  }
  fleet::FlagOptions options;
  options.now = 1'800'000'000;
  options.stale_days = 1;
  const fleet::Report report = fleet::make_report(std::move(f), options);
  const std::string text = fleet::render(report, fleet::Format::Text);
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) std::abort();
  (void)fleet::render(report, fleet::Format::Html);
  if (!nlohmann::json::accept(fleet::render(report, fleet::Format::Json))) std::abort();
  return 0;
}
