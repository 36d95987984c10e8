#pragma once
// The text encoding's lexer, in a header so the parser can inline its next().
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/xfile/tokens.h"

namespace rigview::engine::x {
namespace text_lexer_detail {

inline bool name_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
// Real files use '-' and '.' inside names.
inline bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}
inline bool digit(char c) {
  return c >= '0' && c <= '9';
}
inline bool space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
}

inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline double slow_number(std::string_view text) {
  double value = 0;
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(first, text.data() + text.size(), value);
  return (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) ? value : 0;
}

class TextTokens final : public TokenSource {
 public:
  explicit TextTokens(std::string_view s) : s_(s) {}
  Token next() override;

  // The bulk of a mesh: appends every number up to the next other token, separators skipped.
  template <typename Out>
  void append_numbers(Out&& out) {
    const std::string_view s = s_;
    while (i_ < s.size()) {
      const char c = s[i_];
      if (space(c) || c == ',' || c == ';') {
        ++i_;
      } else if (starts_number(i_)) {
        double value;
        const bool is_float = scan_number(i_, value);
        out(value, !is_float);
      } else {
        return;
      }
    }
  }

 private:
  bool starts_number(std::size_t i) const {
    const std::string_view s = s_;
    const char c = s[i];
    return digit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < s.size() &&
                        (digit(s[i + 1]) || (s[i + 1] == '.' && i + 2 < s.size() && digit(s[i + 2]))));
  }

  // One pass: the digits are accumulated while the number's end is found. Up to 15 significant digits
  // are exact in a double, and so is one division by a power of ten up to 1e22. True for a float.
  bool scan_number(std::size_t& i, double& value) const {
    const std::string_view s = s_;
    const std::size_t start = i;
    const bool negative = s[i] == '-';
    if (s[i] == '-' || s[i] == '+') ++i;
    std::uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool is_float = false, exponent = false;
    for (; i < s.size() && digit(s[i]); ++i, ++digits)
      mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
    if (i < s.size() && s[i] == '.') {
      is_float = true;
      for (++i; i < s.size() && digit(s[i]); ++i, ++digits, ++fraction)
        mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      std::size_t j = i + 1;
      if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
      if (j < s.size() && digit(s[j])) {
        is_float = exponent = true;
        i = j;
        while (i < s.size() && digit(s[i])) ++i;
      }
    }
    if (!exponent && digits <= 15 && fraction <= 22) {
      value = static_cast<double>(mantissa) / kPow10[fraction];
      if (negative) value = -value;
    } else {
      value = slow_number(s.substr(start, i - start));
    }
    return is_float;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

inline Token TextTokens::next() {
  const std::string_view s = s_;
  std::size_t& i = i_;
  auto punct = [&](Token::Kind k) {
    ++i;
    return Token{k, s.substr(i - 1, 1)};
  };
  while (i < s.size()) {
    const char c = s[i];
    // Separators and blanks first, then numbers: nearly all of a mesh's bytes.
    if (space(c) || c == ',' || c == ';') {
      ++i;  // separators carry nothing: values are decoded by count
    } else if (starts_number(i)) {
      const std::size_t begin = i;
      double value;
      const bool is_float = scan_number(i, value);
      return {is_float ? Token::Kind::Float : Token::Kind::Integer, s.substr(begin, i - begin), value};
    } else if (c == '#' || (c == '/' && i + 1 < s.size() && s[i + 1] == '/')) {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '{') {
      return punct(Token::Kind::OpenBrace);
    } else if (c == '}') {
      return punct(Token::Kind::CloseBrace);
    } else if (c == '[') {
      return punct(Token::Kind::OpenBracket);
    } else if (c == ']') {
      return punct(Token::Kind::CloseBracket);
    } else if (c == '"') {
      const auto end = s.find('"', i + 1);
      if (end == std::string_view::npos) {
        i = s.size();
        return {Token::Kind::Error, {}};
      }
      const std::size_t start = i + 1;
      i = end + 1;
      return {Token::Kind::String, s.substr(start, end - start)};
    } else if (c == '<') {
      const auto end = s.find('>', i + 1);
      if (end == std::string_view::npos) {
        i = s.size();
        return {Token::Kind::Error, {}};
      }
      const std::size_t start = i + 1;
      i = end + 1;
      return {Token::Kind::Guid, s.substr(start, end - start)};
    } else if (name_start(c)) {
      const std::size_t start = i;
      while (i < s.size() && name_char(s[i])) ++i;
      const std::string_view word = s.substr(start, i - start);
      Token::Kind kind = Token::Kind::Name;
      if (word == "template")
        kind = Token::Kind::Template;
      else if (word == "array")
        kind = Token::Kind::Array;
      return {kind, word};
    } else if (c == '.') {
      return punct(Token::Kind::Dot);
    } else {
      i = s.size();  // nothing past a character the format does not have is read
      return {Token::Kind::Error, {}};
    }
  }
  return {Token::Kind::End, {}};
}

}  // namespace text_lexer_detail

using text_lexer_detail::TextTokens;

}  // namespace rigview::engine::x
