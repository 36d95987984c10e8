/*
 * Parses kernel text into plain structures. Text in the cpuinfo format becomes one record per
 * processor block, and a meminfo value is found by its key. Input-device listings become one
 * record per block, blocks being separated by blank lines. A separate function tests one bit of a
 * device's key bitmap. Lines without a colon and unknown keys are skipped. Numbers that fail to
 * parse stay unset or zero rather than failing the whole text.
 */
#include "scan/linux/proc_text.h"

#include <limits>

#include "scan/linux/sysroot.h"
#include "util/text.h"

namespace rigview {

namespace {

// "2800.000" -> 2800, "399.999" -> 400: whole megahertz, rounded by the first decimal.
std::optional<long long> megahertz(const std::string& text) {
  const auto dot = text.find('.');
  auto whole = parse_whole(text.substr(0, dot));
  // With no dot the whole text is the number. If the whole part fails to parse, none is returned,
  // whatever follows.
  if (!whole || dot == std::string::npos) return whole;
  const std::string fraction = text.substr(dot + 1);
  // A dot must be followed by at least one digit and by digits only, so "2800." and "2800.5x" both
  // give none.
  if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // Only the first decimal rounds, so "399.49" gives 399. The limit check keeps the +1 from
  // overflowing.
  return *whole + (fraction[0] >= '5' && *whole < std::numeric_limits<long long>::max() ? 1 : 0);
}

// "0x41" -> "41": the digits of a hexadecimal field.
std::string_view hex_digits(std::string_view text) {
  return text.starts_with("0x") || text.starts_with("0X") ? text.substr(2) : text;
}

}  // namespace

std::vector<CpuInfo> parse_cpuinfo(std::string_view text) {
  std::vector<CpuInfo> cpus;
  for (const std::string_view line : split(text, '\n')) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = trim_whitespace(line.substr(0, colon));
    std::string value = trim_whitespace(line.substr(colon + 1));
    // A "processor" line opens a new record. Lines before the first one are ignored, later keys
    // fill the newest record, and a repeated key overwrites the earlier value.
    if (key == "processor") cpus.emplace_back().processor = value;
    if (cpus.empty()) continue;
    if (key == "physical id")
      cpus.back().package = std::move(value);
    else if (key == "model name")
      cpus.back().model = std::move(value);
    else if (key == "vendor_id")
      cpus.back().vendor = std::move(value);
    else if (key == "cpu MHz")
      cpus.back().mhz = megahertz(value);
    else if (key == "cpu cores")
      cpus.back().cores = parse_whole(value);
    else if (key == "siblings")
      cpus.back().threads = parse_whole(value);
    else if (key == "CPU implementer")
      cpus.back().implementer = parse_unsigned(hex_digits(value), 16);
    else if (key == "CPU part")
      cpus.back().part = parse_unsigned(hex_digits(value), 16);
    else if (key == "Hardware")
      cpus.back().hardware = std::move(value);
    else if (key == "Model")
      cpus.back().board = std::move(value);
    else if (key == "flags")
      for (const std::string_view flag : split(value, ' '))
        if (flag == "hypervisor") cpus.back().hypervisor = true;
  }
  return cpus;
}

std::optional<long long> meminfo_kib(std::string_view text, std::string_view key) {
  for (const std::string_view line : split(text, '\n')) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || trim_whitespace(line.substr(0, colon)) != key) continue;
    std::string value = trim_whitespace(line.substr(colon + 1));
    // The unit is removed only when it is "kB", so "16384 kB" gives 16384; a value without a unit
    // is parsed as it stands. The key must equal the trimmed name exactly.
    if (value.ends_with("kB")) value = trim_whitespace(std::string_view(value).substr(0, value.size() - 2));
    return parse_whole(value);
  }
  return std::nullopt;
}

namespace {

// The rest of the line after "key=", without quotes.
std::string field(std::string_view line, std::string_view key) {
  const std::string pattern = std::string(key) + "=";
  const auto at = line.find(pattern);
  if (at == std::string_view::npos) return {};
  // Everything from after the key to the end of the line is kept, including later keys on the same
  // line; hex_word therefore cuts its value at the first blank.
  std::string v = trim_whitespace(line.substr(at + pattern.size()));
  // Quotes are removed only when both ends carry one.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

// One blank-separated hex word after "key=" ("I: Bus=0003 Vendor=046d ...").
unsigned hex_word(std::string_view line, std::string_view key) {
  const std::string v = field(line, key);
  // A missing or malformed word gives 0.
  return static_cast<unsigned>(parse_unsigned(v.substr(0, v.find(' ')), 16).value_or(0));
}

}  // namespace

std::vector<InputDevice> parse_input_devices(std::string_view text) {
  std::vector<InputDevice> out;
  InputDevice cur;
  bool open = false;
  for (const std::string_view line : split(text, '\n')) {
    // A blank line closes the current block, and further blank lines add nothing because open is
    // then false.
    if (line.empty()) {
      if (open) out.push_back(std::move(cur));
      cur = {};
      open = false;
      continue;
    }
    open = true;
    if (line.starts_with("I:")) {
      cur.bus = hex_word(line, "Bus");
      cur.vendor = hex_word(line, "Vendor");
      cur.product = hex_word(line, "Product");
    } else if (line.starts_with("N:")) {
      cur.name = field(line, "Name");
    } else if (line.starts_with("P:")) {
      cur.phys = field(line, "Phys");
    } else if (line.starts_with("S:")) {
      cur.sysfs = field(line, "Sysfs");
    } else if (line.starts_with("U:")) {
      cur.uniq = field(line, "Uniq");
    } else if (line.starts_with("H:")) {
      cur.handlers = field(line, "Handlers");
    } else if (line.starts_with("B: KEY")) {
      cur.key_bits = field(line, "KEY");
    } else if (line.starts_with("B: PROP")) {
      cur.prop_bits = field(line, "PROP");
    }
  }
  // The last block is kept even when the text does not end in a blank line.
  if (open) out.push_back(std::move(cur));
  return out;
}

// The bitmap's hex words are taken to be as wide as unsigned long here, most significant word
// first, so the word index counts from the end and empty words from repeated spaces are dropped.
// With 64-bit words, code 65 is bit 1 of the second-to-last word. A code beyond the listed words
// reads as absent.
bool has_key(std::string_view bitmap, unsigned code) {
  std::vector<std::string_view> words;
  for (const std::string_view w : split(bitmap, ' '))
    if (!w.empty()) words.push_back(w);
  const unsigned bits = sizeof(unsigned long) * 8;
  const std::size_t index = code / bits;
  if (index >= words.size()) return false;
  const unsigned long long word = parse_unsigned(words[words.size() - 1 - index], 16).value_or(0);
  return (word >> (code % bits)) & 1ULL;
}

}  // namespace rigview
