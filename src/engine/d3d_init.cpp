#include "engine/d3d_init.h"

#include "engine/opengl/gl_device.h"

namespace rigview::engine {

std::unique_ptr<Device> default_device_factory(DeviceType type, const RenderWindow& window) {
  if (type == DeviceType::Hardware)
    return OpenGLDevice::create(window.client_width, window.client_height, window.present);
  return std::make_unique<SoftwareDevice>(window.client_width, window.client_height, window.present);
}

std::unique_ptr<Device> reference_only_device_factory(DeviceType type, const RenderWindow& window) {
  return type == DeviceType::Hardware ? nullptr : default_device_factory(type, window);
}

std::unique_ptr<Device> any_opengl_device_factory(DeviceType type, const RenderWindow& window) {
  if (type == DeviceType::Hardware)
    return OpenGLDevice::create(window.client_width, window.client_height, window.present, true);
  return default_device_factory(type, window);
}

D3DInit::D3DInit(MessageSink messages, DeviceFactory factory)
    : messages_(std::move(messages)), factory_(std::move(factory)) {}

bool D3DInit::CreateSimpleDevice(int adapter, const RenderWindow& window) {
  auto device = factory_(DeviceType::Hardware, window);
  if (!device) return false;
  adapter_ = adapter;
  type_ = DeviceType::Hardware;
  device_ = std::move(device);
  return true;
}

bool D3DInit::SetUpDevice(const RenderWindow& window, bool, int adapter, int, DeviceType type) {
  return CreateWindowedDevice(window, adapter, type, true);
}

bool D3DInit::CreateWindowedDevice(const RenderWindow& window, int adapter, DeviceType type,
                                   bool fallback_allowed) {
  adapter_ = adapter;
  client_width_ = window.client_width;
  client_height_ = window.client_height;
  type_ = type;
  auto device = factory_(type, window);
  if (!device) {
    if (!fallback_allowed) return false;
    if (type == DeviceType::Hardware) {
      if (messages_) messages_(MessageKind::Information, kNoHardware);
      type_ = DeviceType::Reference;
      device = factory_(DeviceType::Reference, window);
    }
  }
  if (!device) {
    if (messages_) messages_(MessageKind::Error, kNoDevice);
    return false;
  }
  device_ = std::move(device);
  return true;
}

}  // namespace rigview::engine
