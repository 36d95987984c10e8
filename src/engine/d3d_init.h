#pragma once
// D3DInit: creates the drawing device for a view and keeps it as the engine's current device, with the
// fallback from the hardware device to the reference rasterizer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/device.h"
#include "engine/device_registry.h"

namespace rigview::engine {

enum class MessageKind { Information, Error };

class D3DInit {
 public:
  using MessageSink = std::function<void(MessageKind, std::string_view)>;

  explicit D3DInit(MessageSink messages = nullptr, DeviceFactory factory = default_device_factory);

  // A quick test that a hardware device can be made at all; no message.
  bool CreateSimpleDevice(int adapter, const RenderWindow& window);
  // The device the program keeps: windowed, with the fallback to the reference rasterizer.
  bool SetUpDevice(const RenderWindow& window, bool windowed = true, int adapter = 0, int mode = 0,
                   DeviceType type = DeviceType::Hardware);
  // On failure without fallback: false. When even the reference device fails, the error message is
  // sent and false returned; the caller ends the program.
  bool CreateWindowedDevice(const RenderWindow& window, int adapter, DeviceType type, bool fallback_allowed);
  // The adapter and mode table is not built: nothing reads it but the vertex-processing flag, which is
  // always software processing here.

  Device* device() const { return device_.get(); }
  DeviceType device_type() const { return type_; }
  int client_width() const { return client_width_; }
  int client_height() const { return client_height_; }
  // Start-up sets the view's size in pixels once the window exists.
  void set_client_size(int width, int height) {
    client_width_ = width;
    client_height_ = height;
  }

  static constexpr std::string_view kNoHardware =
      "No hardware support found. Switching to reference rasterizer.";
  static constexpr std::string_view kNoDevice =
      "No suitable device was found to initialize D3D. Application will now exit.";

 private:
  MessageSink messages_;
  DeviceFactory factory_;
  std::unique_ptr<Device> device_;
  DeviceType type_ = DeviceType::Hardware;
  int client_width_ = 0, client_height_ = 0;
};

}  // namespace rigview::engine
