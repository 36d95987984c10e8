/*
 * Splits the text encoding into a full token vector in one left-to-right pass. Blanks and comments
 * from '#' or '//' to the line end are skipped, and single characters become punctuation tokens.
 * Quoted strings and GUIDs lose their delimiters, numbers carry their parsed value, and words
 * become names unless they are exactly template or array. Each token's text is a view into the
 * input, which must outlive the result.
 */
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/xfile/tokens.h"

namespace rigview::engine::x {
namespace {

bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// Real files use '-' and '.' inside names.
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<Token> tokenize_text(std::string_view s) {
  std::vector<Token> out;
  // A capacity guess of one token per four bytes; it does not limit the count.
  out.reserve(s.size() / 4);
  std::size_t i = 0;
  auto punct = [&](Token::Kind k) {
    out.push_back({k, s.substr(i, 1)});
    ++i;
  };
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#' || (c == '/' && i + 1 < s.size() && s[i + 1] == '/')) {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '{') {
      punct(Token::Kind::OpenBrace);
    } else if (c == '}') {
      punct(Token::Kind::CloseBrace);
    } else if (c == '[') {
      punct(Token::Kind::OpenBracket);
    } else if (c == ']') {
      punct(Token::Kind::CloseBracket);
    } else if (c == ',') {
      punct(Token::Kind::Comma);
    } else if (c == ';') {
      punct(Token::Kind::Semicolon);
    } else if (c == '"') {
      // An unclosed quote yields one Error token holding the rest of the input and ends
      // tokenising.
      const auto end = s.find('"', i + 1);
      if (end == std::string_view::npos) {
        out.push_back({Token::Kind::Error, s.substr(i)});
        break;
      }
      out.push_back({Token::Kind::String, s.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == '<') {
      const auto end = s.find('>', i + 1);
      if (end == std::string_view::npos) {
        out.push_back({Token::Kind::Error, s.substr(i)});
        break;
      }
      out.push_back({Token::Kind::Guid, s.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (digit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < s.size() &&
                            (digit(s[i + 1]) || (s[i + 1] == '.' && i + 2 < s.size() && digit(s[i + 2]))))) {
      const std::size_t start = i;
      if (c == '-' || c == '+') ++i;
      bool is_float = false;
      while (i < s.size() && digit(s[i])) ++i;
      if (i < s.size() && s[i] == '.') {
        is_float = true;
        ++i;
        while (i < s.size() && digit(s[i])) ++i;
      }
      // The exponent is taken only when a digit follows the e and its optional sign; in 1e the
      // number ends before e, which then starts a name.
      if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        if (j < s.size() && digit(s[j])) {
          is_float = true;
          i = j;
          while (i < s.size() && digit(s[i])) ++i;
        }
      }
      const std::string_view text = s.substr(start, i - start);
      double value = 0;
      // std::from_chars accepts no leading plus, so it is skipped; 12 is tagged Integer and 12.0
      // Float, both holding a double.
      const char* first = text.data() + (text[0] == '+' ? 1 : 0);
      const auto r = std::from_chars(first, text.data() + text.size(), value);
      if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) value = 0;
      out.push_back({is_float ? Token::Kind::Float : Token::Kind::Integer, text, value});
    } else if (name_start(c)) {
      const std::size_t start = i;
      while (i < s.size() && name_char(s[i])) ++i;
      const std::string_view word = s.substr(start, i - start);
      Token::Kind kind = Token::Kind::Name;
      if (word == "template") kind = Token::Kind::Template;
      else if (word == "array") kind = Token::Kind::Array;
      out.push_back({kind, word});
    } else if (c == '.') {
      punct(Token::Kind::Dot);
    } else {
      // An unknown character becomes a one-character Error token, and scanning goes on after it.
      out.push_back({Token::Kind::Error, s.substr(i, 1)});
      ++i;
    }
  }
  return out;
}

}  // namespace rigview::engine::x
