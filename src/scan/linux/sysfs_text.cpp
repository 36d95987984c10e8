#include "scan/linux/sysfs_text.h"

#include <limits>

#include "scan/linux/sysroot.h"

namespace rigview {

bool PowerSupply::is_system_battery() const {
  return type == "Battery" && (!scope || *scope == "System");
}

namespace {

// "fan12_input" -> {"fan12", "input"}; none for anything else of the form.
std::optional<std::pair<std::string_view, std::string_view>> channel_and_item(std::string_view file) {
  const auto underscore = file.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  return std::pair{file.substr(0, underscore), file.substr(underscore + 1)};
}

bool starts_channel(std::string_view channel, std::string_view kind) {
  return channel.size() > kind.size() && channel.starts_with(kind) &&
         channel.find_first_not_of("0123456789", kind.size()) == std::string_view::npos;
}

long long reading(std::string_view text) {
  const std::string trimmed = trim_whitespace(text);
  std::string_view s = trimmed;
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  const auto v = parse_unsigned(s);
  if (!v || *v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return 0;
  return negative ? -static_cast<long long>(*v) : static_cast<long long>(*v);
}

}  // namespace

std::optional<long long> parse_cache_kib(std::string_view text) {
  const std::string trimmed = trim_whitespace(text);
  if (trimmed.empty()) return std::nullopt;
  const char unit = trimmed.back();
  const long long scale = unit == 'K' ? 1 : unit == 'M' ? 1024 : 0;
  if (scale == 0) return std::nullopt;
  const auto v = parse_unsigned(std::string_view(trimmed).substr(0, trimmed.size() - 1));
  if (!v || *v > static_cast<unsigned long long>(std::numeric_limits<long long>::max() / scale))
    return std::nullopt;
  return static_cast<long long>(*v) * scale;
}

bool is_hwmon_attribute(std::string_view file) {
  return (file.starts_with("fan") && (file.ends_with("_input") || file.ends_with("_label"))) ||
         (file.starts_with("temp") && file.ends_with("_input"));
}

HwmonChip parse_hwmon_chip(std::string_view name,
                           const std::vector<std::pair<std::string, std::string>>& attributes) {
  HwmonChip chip;
  chip.name = trim_whitespace(name);
  auto fan = [&](std::string_view channel) -> HwmonChip::Fan& {
    for (auto& f : chip.fans)
      if (f.channel == channel) return f;
    chip.fans.push_back({std::string(channel), 0, {}});
    return chip.fans.back();
  };
  for (const auto& [file, text] : attributes) {
    const auto parts = channel_and_item(file);
    if (!parts) continue;
    const auto [channel, item] = *parts;
    if (starts_channel(channel, "temp") && item == "input") chip.has_temperature = true;
    if (!starts_channel(channel, "fan")) continue;
    if (item == "input") fan(channel).rpm = reading(text);
    if (item == "label") fan(channel).label = trim_whitespace(text);
  }
  return chip;
}

std::size_t HwmonChip::spinning_fans() const {
  std::size_t n = 0;
  for (const Fan& f : fans) n += f.rpm > 0 ? 1 : 0;
  return n;
}

}  // namespace rigview
