#pragma once
// A small line graph of one reading over the last minutes, with its limits drawn as dashed lines.
#include <QWidget>
#include <deque>
#include <optional>
#include <utility>

#include "sensors/readings.h"

namespace rigview::app {

class SensorGraph : public QWidget {
 public:
  explicit SensorGraph(QWidget* parent = nullptr);

  // The samples (seconds, value) to draw, oldest first, and the reading they belong to; none clears it.
  void show_reading(const sensors::Row* row, const std::deque<std::pair<double, double>>* samples);

  // Seconds of history the graph spans.
  static constexpr double kSpan = 600;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<sensors::Row> row_;
  std::deque<std::pair<double, double>> samples_;
};

}  // namespace rigview::app
