#pragma once
// The token stream both encodings are turned into, so one parser reads text and binary alike.
// Separators (',' and ';') are dropped on the way: every value is decoded by count.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace rigview::engine::x {

struct Token {
  enum class Kind : std::uint8_t {
    Name,
    String,
    Integer,
    Float,
    Guid,
    OpenBrace,
    CloseBrace,
    OpenBracket,
    CloseBracket,
    Comma,
    Semicolon,
    Dot,
    Template,
    Array,
    Primitive,  // keywords of template declarations
    Error,      // the input could not be tokenised from here on
    End,        // the end of the input
  };
  Kind kind;
  std::string_view text;  // names, strings, GUIDs, keywords: a view into the file's bytes
  double number = 0;
};

// Tokens one at a time, so no token list is ever held: after Error or End, only End follows.
class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual Token next() = 0;
};

// The lexers: TextTokens (text_lexer.h) and BinaryTokens (binary_lexer.h).

// Inflates the MSZIP blocks of a compressed body; throws XFileError on damage.
std::vector<std::uint8_t> inflate_mszip(std::span<const std::uint8_t> body);

}  // namespace rigview::engine::x
