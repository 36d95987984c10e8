// The Sensors window's cost at its own pace: the window on the recorded modern desktop, on the offscreen
// platform, its one-second timer running for a minute (or the seconds given), the graph drawing the
// selected reading. Prints the process's CPU time over that stretch as a share of one core, beside the
// same stretch with the window's sensors switched off (the event loop's own cost).
#include <time.h>

#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sensors_window.h"

namespace {

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds the process spends while the event loop runs for `seconds`.
double run_for(double seconds) {
  const double start = cpu_seconds();
  QTimer::singleShot(static_cast<int>(seconds * 1000), qApp, &QApplication::quit);
  QApplication::exec();
  return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  rigview::app::SensorsWindow window(std::string(RIGVIEW_TEST_DATA) + "/sensors/desktop");
  window.resize(1000, 720);
  window.show();
  window.table()->selectRow(0);
  const double on = run_for(seconds);
  window.set_sensors_on(false);
  const double off = run_for(seconds);
  std::printf("Sensors window over %.0f s: %.3f%% of one core with sensors on, %.3f%% off (%d readings)\n",
              seconds, 100 * on / seconds, 100 * off / seconds, window.table()->rowCount());
  return 0;
}
