/*
 * Byte-level helpers for ASCII text and UTF-8. Trimming and case folding touch only ASCII, and the
 * search counts positions from 1. repair_utf8 replaces each stray byte of an invalid sequence,
 * printable_text blanks control and layout characters, and split cuts text on a separator.
 */
#include "util/text.h"

namespace rigview {

std::string_view trim_spaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Text made only of blanks gives an empty view, and a last non-blank then surely exists.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::size_t first_position(std::string_view text, std::string_view word) {
  if (word.empty()) return 0;
  const auto at = text.find(word);
  // Positions shift by one so that 0 can mean absent: "b" in "abc" is at index 1 and returns 2.
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace rigview

namespace rigview {

// Decodes each sequence and checks its lead byte, continuation bytes, shortest form, range and
// surrogates. Only the lead byte of a bad sequence is replaced before decoding resumes at the next
// byte.
std::string repair_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned min = 0;
    // Lead bytes C0, C1 and F5 to FF leave len at 0, and so do stray continuation bytes; the
    // sequence is then invalid.
    if (c < 0x80)
      len = 1;
    else if (c >= 0xC2 && c <= 0xDF)
      len = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
      len = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
      len = 4, min = 0x10000;
    bool valid = len > 0 && i + len <= s.size();
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 this gives (0x03 << 6) | 0x29 = 0xE9.
    unsigned cp = len == 1 ? c : (c & (0x7Fu >> len));
    // Because valid is tested first, a sequence cut short by the end of the text never reads past
    // it.
    for (std::size_t k = 1; valid && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      valid = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms fail the minimum. E0 80 80 decodes to 0, which is below 0x800, so E0 becomes
    // U+FFFD and each 80 after it becomes U+FFFD as well.
    valid = valid && (len == 1 || cp >= min) && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (valid) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace rigview

namespace rigview {

// Empty text gives no pieces. "a,,b" gives "a", "", "b"; ",a" gives "", "a"; "a," gives only "a".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

namespace {

// Characters that reorder or break the text around them on a terminal: the bidirectional embeddings,
// overrides and isolates (U+202A..U+202E, U+2066..U+2069), the direction marks (U+200E, U+200F, U+061C)
// and the line and paragraph separators (U+2028, U+2029), as UTF-8.
bool is_layout_control(std::string_view text, std::size_t i, std::size_t& length) {
  // Reads past the end as 0, which matches no byte tested below, so a sequence cut short is never
  // taken for a control.
  const auto at = [&](std::size_t k) -> unsigned {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
  };
  // D8 9C is U+061C.
  if (at(0) == 0xD8 && at(1) == 0x9C) return length = 2, true;
  if (at(0) != 0xE2) return false;
  const unsigned b1 = at(1), b2 = at(2);
  // E2 80 8E and 8F are the two direction marks. E2 80 A8 to AE are the separators, embeddings and
  // overrides. E2 81 A6 to A9 are the isolates.
  if ((b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xA8 && b2 <= 0xAE))) ||
      (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9))
    return length = 3, true;
  return false;
}

}  // namespace

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (is_control_byte(text[i])) {
      out += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += ' ';  // U+0080..U+009F: C1 controls, CSI among them
      ++i;
    } else if (is_layout_control(text, i, length)) {
      out += ' ';
      // Together with the loop's ++i, this skips the whole sequence.
      i += length - 1;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace rigview
