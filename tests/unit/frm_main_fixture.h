#pragma once
// What the desktop program tests share: the desktop fixture as the scan's source, a message sink that
// drops messages, and folders of the test's own.
#include <memory>
#include <string>
#include <string_view>

#include "app/frm_main.h"
#include "scan/wmi/fixture_provider.h"
#include "temp_folders.h"

namespace rigview::app {

inline Frmmain::ProviderFactory desktop_fixture() {
  return [] {
    return std::make_unique<wmi::FixtureProvider>(
        wmi::FixtureProvider::from_file(std::string(RIGVIEW_TEST_DATA) + "/desktop.fixture.json"));
  };
}

inline void ignore_messages(engine::MessageKind, std::string_view) {}

}  // namespace rigview::app
