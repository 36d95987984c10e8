#pragma once
// The count line of a report section: its leading number, rounded to a whole number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rigview {

// The leading decimal number of `text` (sign, digits, fraction, exponent; blanks and tabs
// between them are skipped), rounded half to even. Text with no leading number reads as 0.
// Empty optional when the number does not fit a signed 16-bit count.
std::optional<std::int16_t> parse_count(std::string_view text);

}  // namespace rigview
