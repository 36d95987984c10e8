#pragma once
// Text rules shared by the report reader and the part builders: blank trimming, case folding,
// and the 1-based first-occurrence search the builders' word tests are defined by.
#include <string>
#include <string_view>
#include <vector>

namespace rigview {

// Removes leading and trailing blanks (U+0020 only; tabs are data).
std::string_view trim_spaces(std::string_view text);

// Case folding of the ASCII letters; other bytes, UTF-8 sequences included, pass unchanged,
// so folding never breaks a multi-byte character.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// Position of the first occurrence of `word` in `text`, counting from 1; 0 when absent.
// An empty word is never found (an empty text "contains no word").
std::size_t first_position(std::string_view text, std::string_view word);

inline bool contains(std::string_view text, std::string_view word) {
  return first_position(text, word) > 0;
}

}  // namespace rigview

namespace rigview {

// Valid UTF-8 passes unchanged; each byte that does not belong to a valid sequence becomes U+FFFD.
std::string repair_utf8(std::string_view text);

// The C0 controls and DEL: the bytes that are never shown as themselves.
inline constexpr bool is_control_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// Text safe to print on one line of a terminal: every control character (C0 with TAB and line breaks,
// DEL, and the C1 range written as UTF-8) and every bidirectional control or line separator becomes a
// space; other bytes pass unchanged.
std::string printable_text(std::string_view text);

}  // namespace rigview

namespace rigview {

// The pieces of `text` between separators, empty pieces included; a trailing separator ends the last.
std::vector<std::string_view> split(std::string_view text, char separator);

}  // namespace rigview
