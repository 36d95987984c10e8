#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace rigview::cli {

// What a run of refreshes depends on beyond the machine: the clock, the wait between refreshes and
// whether standard output is a terminal. Tests hand in their own, and change the recorded tree while
// "waiting".
struct SensorsLoop {
  std::function<double()> seconds;    // a steady clock
  std::function<std::string()> time;  // the wall-clock time for the logs, ISO 8601 in UTC
  std::function<void(double)> wait;   // sleeps this many seconds
  bool terminal = false;              // redraw the text table in place
};

// This process's: the steady and system clocks, a real sleep, and whether standard output is a terminal.
SensorsLoop system_sensors_loop();

// `rigview-cli sensors`: live sensor readings, once or refreshed.
int run_sensors(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const SensorsLoop& loop = system_sensors_loop());

}  // namespace rigview::cli
