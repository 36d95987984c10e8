/*
 * The first add sets min and max, later adds widen them, and average is sum over count, with none
 * before any add.
 */
#include "sensors/readings.h"

#include <algorithm>

namespace rigview::sensors {

void Statistics::add(double value) {
  min = count == 0 ? value : std::min(min, value);
  max = count == 0 ? value : std::max(max, value);
  sum += value;
  ++count;
}

std::optional<double> Statistics::average() const {
  if (count == 0) return std::nullopt;
  return sum / static_cast<double>(count);
}

}  // namespace rigview::sensors
