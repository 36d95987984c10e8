// libFuzzer target: any text as a WQL query, then evaluated against an instance.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/wmi/provider.h"
#include "scan/wmi/wql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview::wmi;
  // Built once per process; a string, an integer, a boolean, a null and an array for conditions to
  // meet.
  static const Instance instance{{"Name", Value::of("Fan")},
                                 {"Speed", Value::of(1200)},
                                 {"On", Value::of(true)},
                                 {"Nothing", Value::null()},
                                 {"List", Value::array({Value::of(1)})}};
  // A WqlError from parsing or matching counts as a refused query; any other exception leaves the
  // target.
  try {
    const WqlQuery q = parse_wql(std::string_view(reinterpret_cast<const char*>(data), size));
    matches(q, [](std::string_view name) { return instance.get(name); });
  } catch (const WqlError&) {
  }
  return 0;
}
