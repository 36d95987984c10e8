#include "sensors/monitor.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

#include "sensors/channels.h"
#include "sensors/discover.h"

namespace rigview::sensors {

Monitor::Monitor(std::filesystem::path root)
    : root_(std::move(root)), names_(std::make_unique<DeviceNames>(root_)) {}

Monitor::~Monitor() = default;

void Monitor::merge(std::vector<Source> found) {
  std::unordered_map<std::string, std::size_t> by_key;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].found = false;
    by_key.emplace(rows_[i].source.key, i);
  }
  for (Source& s : found) {
    const auto it = by_key.find(s.key);
    std::size_t i = it == by_key.end() ? rows_.size() : it->second;
    if (i == rows_.size()) rows_.emplace_back();
    rows_[i].host_file = root_.host_path(s.file);
    rows_[i].source = std::move(s);  // a device that came back may bring other limits
    rows_[i].found = true;
  }
  // Parts in kind order, each part's readings in the order they were found.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
    return std::tie(a.source.part.kind, a.source.part.id) < std::tie(b.source.part.kind, b.source.part.id);
  });
}

std::optional<double> Monitor::read(const Row& row, double seconds) {
  const Source& source = row.source;
  const auto text = SysRoot::host_text(row.host_file);
  if (!text) return std::nullopt;
  switch (source.method) {
    case Method::Scaled:
      return scaled_value(*text, source.divisor);
    case Method::Wear: {
      const auto full = scaled_value(*text, 1);
      const auto design_text = root_.text(source.aux_file);
      const auto design = design_text ? scaled_value(*design_text, 1) : std::nullopt;
      if (!full || !design || *design <= 0 || *full < 0) return std::nullopt;
      // A battery that holds more than its design has lost nothing yet.
      return std::max(0.0, 100.0 * (1.0 - *full / *design));
    }
    case Method::Rate: {
      const auto now = parse_unsigned(*text);
      if (!now) {
        counters_.erase(source.key);
        return std::nullopt;
      }
      const auto previous = counters_.find(source.key);
      const Counter current{*now, seconds};
      if (previous == counters_.end()) {
        counters_.emplace(source.key, current);
        return std::nullopt;
      }
      const Counter before = previous->second;
      previous->second = current;
      const double elapsed = seconds - before.seconds;
      if (elapsed <= 0) return std::nullopt;
      unsigned long long delta = *now - before.value;
      if (*now < before.value) {
        // The counter wrapped at its range (and started again from zero); without the range, or past
        // it, the counter was reset and this interval says nothing.
        const auto range_text = root_.text(source.aux_file);
        const auto range = range_text ? parse_unsigned(*range_text) : std::nullopt;
        if (!range || before.value > *range) return std::nullopt;
        delta = *range - before.value + *now;
      }
      return static_cast<double>(delta) / 1e6 / elapsed;
    }
  }
  return std::nullopt;
}

void Monitor::refresh(double seconds) {
  if (std::string now = topology(root_); refreshes_ == 0 || now != topology_) {
    topology_ = std::move(now);
    merge(discover(root_, *names_));
  }
  ++refreshes_;
  for (Row& row : rows_) {
    // A sensor that went keeps its row, but its file may now belong to another device's reading.
    row.value = row.found ? read(row, seconds) : std::nullopt;
    if (row.value) row.stats.add(*row.value);
  }
}

}  // namespace rigview::sensors
