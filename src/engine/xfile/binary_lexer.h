/*
 * A pull lexer for the binary encoding: each call of next() decodes one token from the next
 * two-byte id. A number list is not expanded: its count is kept in list_left_, and the values are
 * read from the file one per next() call, or all at once by append_numbers(). GUID texts live in a
 * deque, whose growth at the end leaves earlier strings in place, so the views in Guid tokens stay
 * valid as long as the lexer does. After the first failure, every call returns End.
 */
#pragma once
// The binary encoding's lexer, in a header so the parser can inline its next().
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "engine/xfile/tokens.h"

namespace rigview::engine::x {
namespace binary_lexer_detail {

// Token ids of the binary encoding.
enum : std::uint16_t {
  kName = 1,
  kString = 2,
  kInteger = 3,
  kGuid = 5,
  kIntegerList = 6,
  kFloatList = 7,
  kOpenBrace = 10,
  kCloseBrace = 11,
  kOpenParen = 12,
  kCloseParen = 13,
  kOpenBracket = 14,
  kCloseBracket = 15,
  kOpenAngle = 16,
  kCloseAngle = 17,
  kDot = 18,
  kComma = 19,
  kSemicolon = 20,
  kTemplate = 31,
  kFirstPrimitive = 40,
  kArray = 52,
};

inline constexpr const char* kPrimitiveNames[] = {"WORD",  "DWORD",  "FLOAT", "DOUBLE", "CHAR",    "UCHAR",
                                                  "SWORD", "SDWORD", "void",  "LPSTR",  "UNICODE", "CSTRING"};

// A cursor over the bytes with no bounds checks of its own; callers test has() before each read.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  // Compared as n <= size - pos so that a huge n from the file cannot wrap around.
  bool has(std::size_t n) const { return n <= b_.size() - pos_; }
  std::size_t left() const { return b_.size() - pos_; }
  std::uint16_t word() {
    // Assembled low byte first.
    const std::uint16_t v = static_cast<std::uint16_t>(b_[pos_] | (b_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t dword() {
    std::uint32_t v;
    std::memcpy(&v, b_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }
  std::string_view bytes(std::size_t n) {
    const std::string_view v(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return v;
  }
  float f32() {
    float v;
    std::memcpy(&v, b_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }
  double f64() {
    double v;
    std::memcpy(&v, b_.data() + pos_, 8);
    pos_ += 8;
    return v;
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
};

// Number lists are handed out one value at a time from where they lie in the file.
class BinaryTokens final : public TokenSource {
 public:
  BinaryTokens(std::span<const std::uint8_t> body, bool double_floats) : r_(body), double_(double_floats) {}
  Token next() override;

  // The rest of the number list being read, in one go.
  template <typename Out>
  void append_numbers(Out&& out) {
    // Each value goes to out(value, is_integer); the list's count was checked against the bytes
    // left when it began, so these reads stay inside the body.
    for (; list_left_ > 0; --list_left_) {
      if (!list_is_float_)
        out(static_cast<double>(r_.dword()), true);
      else
        out(double_ ? r_.f64() : static_cast<double>(r_.f32()), false);
    }
  }

 private:
  // Sets failed_ so the Error token is returned once and every later call yields End.
  Token fail() {
    failed_ = true;
    return {Token::Kind::Error, {}};
  }

  Reader r_;
  bool double_;
  bool failed_ = false;
  // Values of the current list still to be handed out; while this is nonzero, next() reads values
  // before any id.
  std::uint32_t list_left_ = 0;
  bool list_is_float_ = false;
  std::deque<std::string> guids_;  // GUID texts, kept where the token views can point at them
};

inline Token BinaryTokens::next() {
  if (failed_) return {Token::Kind::End, {}};
  if (list_left_ > 0) {
    --list_left_;
    if (!list_is_float_) return {Token::Kind::Integer, {}, static_cast<double>(r_.dword())};
    return {Token::Kind::Float, {}, double_ ? r_.f64() : static_cast<double>(r_.f32())};
  }
  while (r_.has(2)) {
    const std::uint16_t id = r_.word();
    switch (id) {
      case kName:
      case kString: {
        if (!r_.has(4)) return fail();
        const std::uint32_t n = r_.dword();
        if (!r_.has(n)) return fail();
        return {id == kName ? Token::Kind::Name : Token::Kind::String, r_.bytes(n)};
      }
      case kInteger:
        if (!r_.has(4)) return fail();
        return {Token::Kind::Integer, {}, static_cast<double>(r_.dword())};
      case kGuid: {
        if (!r_.has(16)) return fail();
        const std::uint32_t d1 = r_.dword();
        const unsigned d2 = r_.word(), d3 = r_.word();
        const std::string_view d4 = r_.bytes(8);
        char text[40];
        std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", d1, d2, d3,
                      static_cast<unsigned char>(d4[0]), static_cast<unsigned char>(d4[1]),
                      static_cast<unsigned char>(d4[2]), static_cast<unsigned char>(d4[3]),
                      static_cast<unsigned char>(d4[4]), static_cast<unsigned char>(d4[5]),
                      static_cast<unsigned char>(d4[6]), static_cast<unsigned char>(d4[7]));
        guids_.emplace_back(text);
        // The view points into the deque's element, not into the local buffer text.
        return {Token::Kind::Guid, guids_.back()};
      }
      case kIntegerList:
      case kFloatList: {
        if (!r_.has(4)) return fail();
        const std::uint32_t n = r_.dword();
        const std::size_t size = id == kIntegerList ? 4 : (double_ ? 8 : 4);
        // The count is outside input: it must fit in what is left.
        if (n > r_.left() / size) return fail();
        // An empty list gives no token, so the loop reads the next id.
        if (n == 0) continue;
        list_left_ = n;
        list_is_float_ = id == kFloatList;
        // The recursive call returns the list's first value, since list_left_ is now nonzero; it
        // goes only one level deep.
        return next();
      }
      case kOpenBrace:
        return {Token::Kind::OpenBrace, "{"};
      case kCloseBrace:
        return {Token::Kind::CloseBrace, "}"};
      case kOpenBracket:
        return {Token::Kind::OpenBracket, "["};
      case kCloseBracket:
        return {Token::Kind::CloseBracket, "]"};
      case kDot:
        return {Token::Kind::Dot, "."};
      case kComma:
      case kSemicolon:  // separators carry nothing: values are decoded by count
      case kOpenParen:
      case kCloseParen:
      case kOpenAngle:
      case kCloseAngle:
        // These marks carry nothing, so the loop continues to the next id.
        break;
      case kTemplate:
        return {Token::Kind::Template, "template"};
      case kArray:
        return {Token::Kind::Array, "array"};
      default:
        // Ids 40 to 51 index kPrimitiveNames from 40; for example, 42 gives "FLOAT".
        if (id >= kFirstPrimitive && id < kArray)
          return {Token::Kind::Primitive, kPrimitiveNames[id - kFirstPrimitive]};
        return fail();
    }
  }
  if (r_.left() > 0) return fail();  // one odd byte at the end
  // Reached only when the body has been read to its last byte.
  return {Token::Kind::End, {}};
}

}  // namespace binary_lexer_detail

using binary_lexer_detail::BinaryTokens;

}  // namespace rigview::engine::x
