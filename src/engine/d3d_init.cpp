/*
 * Creates the drawing device through the injected factory and stores it as the current device,
 * together with its type and the view's client size. CreateWindowedDevice first tries the
 * requested type. When fallback is allowed and hardware failed, it sends an information message
 * and retries with the reference type. SetUpDevice always allows that fallback, while
 * CreateSimpleDevice tries hardware once.
 */
#include "engine/d3d_init.h"

namespace rigview::engine {

D3DInit::D3DInit(MessageSink messages, DeviceFactory factory)
    : messages_(std::move(messages)), factory_(std::move(factory)) {}

// There is one adapter here: the adapter index is taken and not used.
bool D3DInit::CreateSimpleDevice(int /*adapter*/, const RenderWindow& window) {
  auto device = factory_(DeviceType::Hardware, window);
  if (!device) return false;
  type_ = DeviceType::Hardware;
  device_ = std::move(device);
  return true;
}

bool D3DInit::SetUpDevice(const RenderWindow& window, bool, int adapter, int, DeviceType type) {
  return CreateWindowedDevice(window, adapter, type, true);
}

bool D3DInit::CreateWindowedDevice(const RenderWindow& window, int /*adapter*/, DeviceType type,
                                   bool fallback_allowed) {
  client_width_ = window.client_width;
  client_height_ = window.client_height;
  // The type is recorded before creation, so after a failure device_type() reports the type that
  // was attempted last.
  type_ = type;
  auto device = factory_(type, window);
  if (!device) {
    if (!fallback_allowed) return false;
    // A failed reference request goes straight to the error below even with fallback allowed,
    // since only hardware has somewhere to fall back to.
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
