/*
 * Keeps a process-wide list of registered device makers and builds devices from it. make_device
 * walks the list in registration order and returns the first non-null result for the type. The
 * three factories differ only in whether a software renderer may stand in and whether hardware is
 * offered at all.
 */
#include "engine/device_registry.h"

#include <string>
#include <vector>

namespace rigview::engine {
namespace {

struct Entry {
  DeviceType type;
  std::string_view name;
  DeviceMaker maker;
};

// A function-local table, so registrations from static objects in other files find it built.
std::vector<Entry>& registry() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

DeviceRegistration::DeviceRegistration(DeviceType type, std::string_view name, DeviceMaker maker) {
  registry().push_back({type, name, std::move(maker)});
}

std::unique_ptr<Device> make_device(DeviceType type, const RenderWindow& window,
                                    bool accept_software_renderer) {
  // A maker that returns null is passed over, so a later registration of the same type gets its
  // turn.
  for (const Entry& e : registry())
    if (e.type == type)
      if (auto device = e.maker(window, accept_software_renderer)) return device;
  return nullptr;
}

std::vector<std::string_view> registered_device_names(DeviceType type) {
  std::vector<std::string_view> names;
  for (const Entry& e : registry())
    if (e.type == type) names.push_back(e.name);
  return names;
}

std::unique_ptr<Device> default_device_factory(DeviceType type, const RenderWindow& window) {
  return make_device(type, window, false);
}

std::unique_ptr<Device> reference_only_device_factory(DeviceType type, const RenderWindow& window) {
  // Hardware requests always fail here, which drives D3DInit into its reference fallback.
  return type == DeviceType::Hardware ? nullptr : make_device(type, window, false);
}

std::unique_ptr<Device> any_opengl_device_factory(DeviceType type, const RenderWindow& window) {
  return make_device(type, window, true);
}

}  // namespace rigview::engine
