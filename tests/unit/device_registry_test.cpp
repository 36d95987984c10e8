// The device registry: each device folder of the build registers itself, and the factories pick from it.
#include <gtest/gtest.h>

#include "engine/device_registry.h"

namespace rigview::engine {
namespace {

TEST(DeviceRegistry, BothDevicesOfTheBuildRegisterThemselves) {
  EXPECT_EQ(registered_device_names(DeviceType::Reference), std::vector<std::string_view>{"reference"});
  EXPECT_EQ(registered_device_names(DeviceType::Hardware), std::vector<std::string_view>{"opengl"});
}

TEST(DeviceRegistry, FactoriesChooseByTypeAndRenderer) {
  const RenderWindow window{16, 8, nullptr};
  EXPECT_NE(reference_only_device_factory(DeviceType::Reference, window), nullptr);
  EXPECT_EQ(reference_only_device_factory(DeviceType::Hardware, window), nullptr)
      << "a machine without hardware has no hardware device";
  // Any renderer may stand in when asked for by name: Mesa's software one on a machine without a GPU.
  EXPECT_NE(any_opengl_device_factory(DeviceType::Hardware, window), nullptr);
}

}  // namespace
}  // namespace rigview::engine
