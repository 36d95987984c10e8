/*
 * Reads a signed 16-bit count from loose text. A tolerant scan collects the leading number, strtod
 * converts it, and the value is rounded and range-checked. Text with no number counts as 0, while
 * an infinite, NaN or out-of-range value gives none.
 */
#include "inventory/count_value.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rigview {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Collects the leading number's characters, dropping blanks between them.
std::string leading_number(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  auto digits = [&] {
    bool any = false;
    for (skip(); i < text.size() && is_digit(text[i]); skip()) {
      out += text[i++];
      any = true;
    }
    return any;
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
  bool mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    out += text[i++];
    mantissa = digits() || mantissa;
  }
  // No digit on either side of the point, as in "+." or "abc", means no number.
  if (!mantissa) return {};
  skip();
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    while (j < text.size() && is_blank(text[j])) ++j;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t digits_from = j;
    while (j < text.size() && is_digit(text[j])) exponent += text[j++];
    if (j > digits_from) out += exponent;
  }
  return out;
}

}  // namespace

// For example, "2.5" gives 2, "3.5" gives 4, "40000" gives none, "x" gives 0, and "1e400"
// overflows to infinity and gives none.
std::optional<std::int16_t> parse_count(std::string_view text) {
  const std::string number = leading_number(text);
  if (number.empty()) return std::int16_t{0};
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // default rounding mode: half to even
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

}  // namespace rigview
