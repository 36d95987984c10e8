#pragma once
#include <cstdint>
#include <string>

namespace rigview {

// State the builders share across one build cycle.
struct BuilderState {
  bool fan_found = false;                // the Fan section listed one to three fans
  std::int16_t usb_device_position = 0;  // USB places handed to mice and keyboards so far
};

// The status-bar captions the category set-up writes: host name and address.
struct StatusCaptions {
  std::string label2;  // host name
  std::string label3;  // IP address
};

}  // namespace rigview
