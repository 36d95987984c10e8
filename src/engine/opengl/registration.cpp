// The OpenGL device is the hardware device: on a GPU, or on any renderer when software ones may stand in.
#include "engine/device_registry.h"
#include "engine/opengl/gl_device.h"

namespace rigview::engine {
namespace {

const DeviceRegistration kOpenGLDevice{
    DeviceType::Hardware, "opengl",
    [](const RenderWindow& window, bool accept_software_renderer) -> std::unique_ptr<Device> {
      return OpenGLDevice::create(window.client_width, window.client_height, window.present,
                                  accept_software_renderer);
    }};

}  // namespace
}  // namespace rigview::engine
