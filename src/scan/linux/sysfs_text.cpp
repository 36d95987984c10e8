/*
 * Turns raw sysfs attribute texts into meanings without touching any file: power supply kinds, DRM
 * mode lines, SMBIOS dates, cache sizes and hwmon chips. Numbers go through trim_whitespace and
 * parse_signed or parse_unsigned, so surrounding blanks and a line end pass, while any other
 * non-number gives none. parse_hwmon_chip relies on its caller having picked file names with
 * is_hwmon_attribute, and groups the (file, text) pairs into one record per fan or temperature
 * channel.
 */
#include "scan/linux/sysfs_text.h"

#include <algorithm>
#include <limits>

#include "scan/linux/sysroot.h"
#include "util/text.h"

namespace rigview {

bool PowerSupply::is_system_battery() const {
  // An absent type never matches, since an empty optional compares unequal to "Battery"; an absent
  // scope counts as the system's.
  return type == "Battery" && (!scope || *scope == "System");
}

namespace {

// "fan12_input" -> {"fan12", "input"}; none for anything else of the form.
std::optional<std::pair<std::string_view, std::string_view>> channel_and_item(std::string_view file) {
  // Splits at the first underscore, so "temp1_crit_alarm" gives {"temp1", "crit_alarm"}, an item
  // parse_hwmon_chip ignores.
  const auto underscore = file.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  return std::pair{file.substr(0, underscore), file.substr(underscore + 1)};
}

std::optional<long long> signed_number(std::string_view text) {
  // Trimming first lets a leading blank pass; parse_signed itself takes '-' only as the very first
  // character.
  return parse_signed(trim_whitespace(text));
}

long long reading(std::string_view text) {
  // A fan input whose text is not a number counts as 0 rpm, that is, not spinning.
  return signed_number(text).value_or(0);
}

unsigned long long channel_number(std::string_view channel) {
  const auto digits = channel.find_first_of("0123456789");
  // Reads from the first digit to the end: "temp10" gives 10 and "temp2" gives 2, so temp2 sorts
  // before temp10, where a string sort would not; no digit, or non-digits after them, gives 0.
  return digits == std::string_view::npos ? 0 : parse_unsigned(channel.substr(digits)).value_or(0);
}

}  // namespace

std::optional<std::pair<long long, long long>> parse_mode(std::string_view text) {
  // Only the first line counts.
  std::string mode = trim_whitespace(text.substr(0, text.find('\n')));
  if (mode.ends_with('i')) mode.pop_back();  // interlaced
  const auto x = mode.find('x');
  if (x == std::string::npos) return std::nullopt;
  // parse_unsigned takes no blanks, signs or suffixes, so "1920 x 1080" or "1920x1080p" gives
  // none; "3840x2160i\n" becomes "3840x2160", giving (3840, 2160).
  const auto width = parse_unsigned(std::string_view(mode).substr(0, x));
  const auto height = parse_unsigned(std::string_view(mode).substr(x + 1));
  // 1 << 20 is 1048576; a width or height of 0 or above that gives none.
  constexpr unsigned long long kLargest = 1u << 20;  // far beyond any display
  if (!width || !height || *width == 0 || *height == 0 || *width > kLargest || *height > kLargest)
    return std::nullopt;
  return std::pair{static_cast<long long>(*width), static_cast<long long>(*height)};
}

std::optional<std::string> cim_date(std::string_view text) {
  const std::string date = trim_whitespace(text);
  const auto parts = split(date, '/');
  // Month and day need two digits each, so "3/14/2024" gives none; the year may have four digits
  // or two.
  if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 ||
      (parts[2].size() != 4 && parts[2].size() != 2))
    return std::nullopt;
  const auto month = parse_unsigned(parts[0]), day = parse_unsigned(parts[1]),
             year = parse_unsigned(parts[2]);
  // The day is checked only against 1 to 31, not against the month's length.
  if (!month || !day || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  // A two-digit year is read as 19xx: "03/14/99" gives "19990314000000.000000+000"; the parsed
  // year only proves the digits are a number.
  const std::string century = parts[2].size() == 2 ? "19" : "";
  return century + std::string(parts[2]) + std::string(parts[0]) + std::string(parts[1]) +
         "000000.000000+000";
}

std::optional<long long> parse_cache_kib(std::string_view text) {
  const std::string trimmed = trim_whitespace(text);
  if (trimmed.empty()) return std::nullopt;
  const char unit = trimmed.back();
  // The unit is the last character and its case matters: "2M" is 2 * 1024 = 2048, "32K" is 32,
  // while "32", "2m" or "2G" give none.
  const long long scale = unit == 'K' ? 1 : unit == 'M' ? 1024 : 0;
  if (scale == 0) return std::nullopt;
  const auto v = parse_unsigned(std::string_view(trimmed).substr(0, trimmed.size() - 1));
  // Comparing with the quotient keeps value * scale within long long before the multiplication.
  if (!v || *v > static_cast<unsigned long long>(std::numeric_limits<long long>::max() / scale))
    return std::nullopt;
  return static_cast<long long>(*v) * scale;
}

bool is_hwmon_attribute(std::string_view file) {
  // Only the prefix and suffix are checked; whether the channel is numbered is left to
  // parse_hwmon_chip.
  if (file.starts_with("fan"))
    return file.ends_with("_input") || file.ends_with("_label") || file.ends_with("_target");
  return file.starts_with("temp") && (file.ends_with("_input") || file.ends_with("_label") ||
                                      file.ends_with("_max") || file.ends_with("_crit"));
}

HwmonChip parse_hwmon_chip(std::string_view name,
                           const std::vector<std::pair<std::string, std::string>>& attributes) {
  HwmonChip chip;
  chip.name = trim_whitespace(name);
  // Find-or-append by channel name, so a channel's attributes fill one record in any order; each
  // reference is used at once, before a later push_back can move the vector.
  auto fan = [&](std::string_view channel) -> HwmonChip::Fan& {
    for (auto& f : chip.fans)
      if (f.channel == channel) return f;
    chip.fans.push_back({std::string(channel), 0, {}, std::nullopt});
    return chip.fans.back();
  };
  auto temperature = [&](std::string_view channel) -> HwmonChip::Temperature& {
    for (auto& t : chip.temperatures)
      if (t.channel == channel) return t;
    // Any of the four items creates the record, so a channel with only a label still appears,
    // without an input.
    chip.temperatures.push_back({std::string(channel), {}, std::nullopt, std::nullopt, std::nullopt});
    return chip.temperatures.back();
  };
  for (const auto& [file, text] : attributes) {
    const auto parts = channel_and_item(file);
    if (!parts) continue;
    const auto [channel, item] = *parts;
    if (is_numbered(channel, "temp")) {
      // has_temperature turns true on an input file whatever its text.
      if (item == "input") chip.has_temperature = true;
      if (item == "input") temperature(channel).input = signed_number(text);
      if (item == "label") temperature(channel).label = trim_whitespace(text);
      if (item == "max") temperature(channel).max = signed_number(text);
      if (item == "crit") temperature(channel).crit = signed_number(text);
    }
    // Channels that are neither "tempN" nor "fanN" (such as "in0" or a bare "temp") are skipped.
    if (!is_numbered(channel, "fan")) continue;
    if (item == "input") fan(channel).rpm = reading(text);
    if (item == "label") fan(channel).label = trim_whitespace(text);
    if (item == "target") fan(channel).target = signed_number(text);
  }
  // Only temperatures are sorted; fans keep the order of their first attribute, and stable_sort
  // keeps input order among equal channel numbers.
  std::stable_sort(chip.temperatures.begin(), chip.temperatures.end(), [](const auto& a, const auto& b) {
    return channel_number(a.channel) < channel_number(b.channel);
  });
  return chip;
}

std::size_t HwmonChip::spinning_fans() const {
  std::size_t n = 0;
  // Zero and negative readings are not counted.
  for (const Fan& f : fans) n += f.rpm > 0 ? 1 : 0;
  return n;
}

}  // namespace rigview
