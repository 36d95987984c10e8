// The reference rasterizer is the reference device: it can always be had.
#include "engine/device_registry.h"
#include "engine/software/software_device.h"

namespace rigview::engine {
namespace {

const DeviceRegistration kReferenceDevice{
    DeviceType::Reference, "reference", [](const RenderWindow& window, bool) -> std::unique_ptr<Device> {
      return std::make_unique<SoftwareDevice>(window.client_width, window.client_height, window.present);
    }};

}  // namespace
}  // namespace rigview::engine
