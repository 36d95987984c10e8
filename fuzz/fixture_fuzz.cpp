// libFuzzer target: any bytes as a fixture file, then the classes a scan asks for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scan/wmi/fixture_provider.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview::wmi;
  try {
    FixtureProvider p = FixtureProvider::from_text(std::string(reinterpret_cast<const char*>(data), size));
    if (p.has_namespace("root\\cimv2"))
      for (const char* cls : {"Win32_Fan", "Win32_Processor", "Win32_DiskDrive"})
        for (const Instance& i : p.instances("root\\cimv2", cls)) (void)i;
  } catch (const FixtureError&) {
  }
  return 0;
}
