#pragma once
// Finding every reading a machine offers: hwmon chips, the system's batteries, ACPI thermal zones, each
// logical CPU's current clock and the RAPL energy counters. Names, labels and limits are read here once;
// the values are the monitor's to read at every refresh.
#include <string>
#include <vector>

#include "scan/linux/device_names.h"
#include "scan/linux/sysroot.h"
#include "sensors/sensor.h"

namespace rigview::sensors {

std::vector<Source> discover(const SysRoot& root, const DeviceNames& names);

// The listings of the folders whose entries come and go with the sensors: when it changes, discover again.
std::string topology(const SysRoot& root);

}  // namespace rigview::sensors
