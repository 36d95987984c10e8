#pragma once
// The Sensors window (Ctrl+T): every live reading in a table refreshed each second, a graph of the
// selected one over the last ten minutes with its limits, and a CSV log. Switching sensors off, or
// closing the window, stops its timer.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "sensors/monitor.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace rigview::app {

class SensorGraph;

class SensorsWindow : public QWidget {
 public:
  explicit SensorsWindow(std::filesystem::path root, QWidget* parent = nullptr);

  // What the timer does each second: read every sensor, update the table in place, log, redraw.
  void refresh_now();
  // Appends each refresh to this CSV file (a header first when it is empty); false, with the file and
  // the reason shown, when it cannot be opened.
  bool log_to(const QString& file);
  void set_sensors_on(bool on);

  const QTimer& timer() const { return timer_; }
  QTableWidget* table() const { return table_; }
  SensorGraph* graph() const { return graph_; }
  QString status() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void fill_table();
  void show_selected();
  void choose_log();

  sensors::Monitor monitor_;
  QElapsedTimer clock_;
  QTimer timer_;
  QTableWidget* table_;
  SensorGraph* graph_;
  QCheckBox* on_;
  QLabel* status_;
  QFile log_;
  std::map<std::string, std::deque<std::pair<double, double>>> history_;  // by reading key
};

// Ctrl+T on `window` opens its Sensors window, reading below `root` ("/" for this machine).
void install_sensors_window(QWidget* window, const std::filesystem::path& root);

}  // namespace rigview::app
