#pragma once
// The drawing devices this build has. Each device folder registers its own maker, so the engine core
// knows only the Device interface and a device can be left out of the build without touching the core.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/device.h"
#include "engine/image.h"  // what a present target receives

namespace rigview::engine {

enum class DeviceType { Hardware = 1, Reference = 2 };

// Where a device draws: the view's client size and what receives presented frames.
struct RenderWindow {
  int client_width = 0;
  int client_height = 0;
  PresentTarget present;
};

// Makes a device for a window, or null when it cannot be had here. A hardware device is made only on a
// real GPU unless accept_software_renderer lets a software implementation of its API stand in.
using DeviceMaker =
    std::function<std::unique_ptr<Device>(const RenderWindow&, bool accept_software_renderer)>;

// Registers a device of a type; a device folder calls it from a static object of its own.
struct DeviceRegistration {
  DeviceRegistration(DeviceType type, std::string_view name, DeviceMaker maker);
};

// The first registered device of the type that can be had; null when none.
std::unique_ptr<Device> make_device(DeviceType type, const RenderWindow& window,
                                    bool accept_software_renderer);
// The registered devices' names, in registration order (for messages and --device).
std::vector<std::string_view> registered_device_names(DeviceType type);

// Creates a device of a type for a window; null when that type cannot be had here.
using DeviceFactory = std::function<std::unique_ptr<Device>(DeviceType, const RenderWindow&)>;

// The program's choice: a hardware device only on a GPU, else null, so the caller falls back.
std::unique_ptr<Device> default_device_factory(DeviceType type, const RenderWindow& window);
// A machine without a hardware renderer: only the reference device can be had.
std::unique_ptr<Device> reference_only_device_factory(DeviceType type, const RenderWindow& window);
// Any renderer of the hardware device's API, software ones included, stands in for hardware: for a device
// asked for by name, and for tests and benchmarks on machines without a GPU.
std::unique_ptr<Device> any_opengl_device_factory(DeviceType type, const RenderWindow& window);

}  // namespace rigview::engine
