#pragma once
// Live readings: every sensor the machine offers, read at each refresh, with its minimum, maximum and
// average since the first refresh. Sensors that come later join; those that go stay listed, without a
// value.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scan/linux/device_names.h"
#include "scan/linux/sysroot.h"
#include "sensors/readings.h"

namespace rigview::sensors {

class Monitor {
 public:
  // Reads below `root`: "/" for this machine, or a recorded tree.
  explicit Monitor(std::filesystem::path root);
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // Reads every sensor once. `seconds` is a steady clock's time; energy counters become power through it,
  // so the first refresh gives them no value.
  void refresh(double seconds);
  // Every reading seen since the first refresh, grouped by part.
  const std::vector<Row>& rows() const { return rows_; }
  long long refreshes() const { return refreshes_; }

 private:
  std::optional<double> read(const Row& row, double seconds);
  void merge(std::vector<Source> found);

  struct Counter {
    unsigned long long value;
    double seconds;
  };

  SysRoot root_;
  std::unique_ptr<DeviceNames> names_;
  std::string topology_;
  std::vector<Row> rows_;
  std::map<std::string, Counter, std::less<>> counters_;
  long long refreshes_ = 0;
};

}  // namespace rigview::sensors
