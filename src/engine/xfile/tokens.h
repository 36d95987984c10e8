#pragma once
// The token stream both encodings are turned into, so one parser reads text and binary alike.
// Separators (',' and ';') are dropped on the way: every value is decoded by count.
#include <cstdint>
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
  };
  Kind kind;
  std::string_view text;  // names, strings, GUIDs, keywords: a view into the file's bytes
  double number = 0;
};

// Text body (after the 16-byte header).
std::vector<Token> tokenize_text(std::string_view body);
// Binary body; `double_floats` for the "0064" float size. Texts of GUID tokens are kept in `guid_store`.
std::vector<Token> tokenize_binary(std::span<const std::uint8_t> body, bool double_floats,
                                   std::vector<std::string>& guid_store);

// Inflates the MSZIP blocks of a compressed body; throws XFileError on damage.
std::vector<std::uint8_t> inflate_mszip(std::span<const std::uint8_t> body);

}  // namespace rigview::engine::x
