// libFuzzer target: any bytes as the attributes of a power supply, of an hwmon chip, of CPU caches,
// as a display mode list and as a firmware date. The
// input is split at NUL bytes: a chip name, then (file name, text) pairs; the first three pieces also serve
// as a power supply's type, scope and present texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scan/linux/sysfs_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back() += static_cast<char>(data[i]);
  }
  const auto piece = [&](std::size_t i) -> std::optional<std::string> {
    return i < pieces.size() ? std::optional(pieces[i]) : std::nullopt;
  };
  const rigview::PowerSupply supply{piece(0), piece(1), piece(2)};
  std::size_t total = supply.is_system_battery() + supply.is_present() + supply.is_ups();
  std::vector<std::pair<std::string, std::string>> attributes;
  for (std::size_t i = 1; i + 1 < pieces.size(); i += 2)
    if (rigview::is_hwmon_attribute(pieces[i])) attributes.emplace_back(pieces[i], pieces[i + 1]);
  const rigview::HwmonChip chip = rigview::parse_hwmon_chip(pieces[0], attributes);
  total += chip.spinning_fans() + chip.has_temperature;
  for (const auto& fan : chip.fans) total += fan.label.size() + fan.channel.size();
  for (const auto& fan : chip.fans) total += static_cast<std::size_t>(fan.target.value_or(0));
  for (const auto& t : chip.temperatures)
    total += t.label.size() +
             static_cast<std::size_t>(t.input.value_or(0) + t.max.value_or(0) + t.crit.value_or(0));
  for (const auto& p : pieces) {
    total += static_cast<std::size_t>(rigview::parse_cache_kib(p).value_or(0));
    if (const auto mode = rigview::parse_mode(p))
      total += static_cast<std::size_t>(mode->first + mode->second);
    total += rigview::cim_date(p).value_or("").size();
  }
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
