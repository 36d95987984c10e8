#pragma once
// A reading as the monitor keeps it: where it comes from, its last value and what it has been since
// the first refresh.
#include <filesystem>
#include <optional>

#include "sensors/sensor.h"

namespace rigview::sensors {

// Minimum, maximum and average of the values read so far.
struct Statistics {
  double min = 0, max = 0, sum = 0;
  long long count = 0;

  void add(double value);
  std::optional<double> average() const;
};

struct Row {
  Source source;
  std::optional<double> value;  // none when it could not be read at the last refresh
  Statistics stats;
  bool found = false;  // found by the latest discovery: a sensor that went keeps its row, without a value
  std::filesystem::path host_file;  // where `source.file` lies, worked out when it was found
};

}  // namespace rigview::sensors
