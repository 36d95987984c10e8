/*
 * Turns the binary encoding of a .x body into a complete vector of tokens in one pass. Each
 * two-byte id selects a case. Names and strings carry a length and view their bytes in the input.
 * GUIDs are formatted as text and stored in guid_store, and number lists expand into one token per
 * value. Separators and grouping marks, which carry nothing, are dropped. On truncated data or an
 * unknown id, the vector ends with one Error token.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/xfile/tokens.h"

namespace rigview::engine::x {
namespace {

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
  // Ids from 40 up to, but not including, 52 are primitive types, indexed from 40 into
  // kPrimitiveNames.
  kFirstPrimitive = 40,
  kArray = 52,
};

constexpr const char* kPrimitiveNames[] = {"WORD",  "DWORD",  "FLOAT", "DOUBLE", "CHAR",    "UCHAR",
                                           "SWORD", "SDWORD", "void",  "LPSTR",  "UNICODE", "CSTRING"};

// A cursor over the bytes; no reader checks bounds, so every call is preceded by a has() for its
// size.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  // Compared as n <= size - pos so that a huge n read from the file cannot wrap around.
  bool has(std::size_t n) const { return n <= b_.size() - pos_; }
  std::size_t left() const { return b_.size() - pos_; }
  std::uint16_t word() {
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

}  // namespace

std::vector<Token> tokenize_binary(std::span<const std::uint8_t> body, bool double_floats,
                                   std::vector<std::string>& guid_store) {
  std::vector<Token> out;
  Reader r(body);
  // Appends the Error token; each failure returns out at once, so the Error token is always last.
  auto fail = [&] { out.push_back({Token::Kind::Error, {}}); };
  // GUID texts live in guid_store; reserve so the views into it stay valid.
  guid_store.reserve(guid_store.size() + body.size() / 18 + 1);
  while (r.has(2)) {
    const std::uint16_t id = r.word();
    switch (id) {
      case kName:
      case kString: {
        if (!r.has(4)) return fail(), out;
        const std::uint32_t n = r.dword();
        if (!r.has(n)) return fail(), out;
        out.push_back({id == kName ? Token::Kind::Name : Token::Kind::String, r.bytes(n)});
        break;
      }
      case kInteger:
        if (!r.has(4)) return fail(), out;
        out.push_back({Token::Kind::Integer, {}, static_cast<double>(r.dword())});
        break;
      case kGuid: {
        if (!r.has(16)) return fail(), out;
        const std::uint32_t d1 = r.dword();
        const unsigned d2 = r.word(), d3 = r.word();
        const std::string_view d4 = r.bytes(8);
        char text[40];
        std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", d1, d2, d3,
                      static_cast<unsigned char>(d4[0]), static_cast<unsigned char>(d4[1]),
                      static_cast<unsigned char>(d4[2]), static_cast<unsigned char>(d4[3]),
                      static_cast<unsigned char>(d4[4]), static_cast<unsigned char>(d4[5]),
                      static_cast<unsigned char>(d4[6]), static_cast<unsigned char>(d4[7]));
        if (guid_store.size() == guid_store.capacity()) return fail(), out;
        guid_store.emplace_back(text);
        out.push_back({Token::Kind::Guid, guid_store.back()});
        break;
      }
      case kIntegerList:
      case kFloatList: {
        if (!r.has(4)) return fail(), out;
        const std::uint32_t n = r.dword();
        // Integers are 4 bytes; floats are 8 when the header asked for 64-bit floats, else 4.
        const std::size_t size = id == kIntegerList ? 4 : (double_floats ? 8 : 4);
        // The count is outside input: it must fit in what is left before anything is allocated.
        if (n > r.left() / size) return fail(), out;
        out.reserve(out.size() + n);
        for (std::uint32_t k = 0; k < n; ++k) {
          if (id == kIntegerList)
            out.push_back({Token::Kind::Integer, {}, static_cast<double>(r.dword())});
          else
            out.push_back({Token::Kind::Float, {}, double_floats ? r.f64() : static_cast<double>(r.f32())});
        }
        break;
      }
      case kOpenBrace:
        out.push_back({Token::Kind::OpenBrace, "{"});
        break;
      case kCloseBrace:
        out.push_back({Token::Kind::CloseBrace, "}"});
        break;
      case kOpenBracket:
        out.push_back({Token::Kind::OpenBracket, "["});
        break;
      case kCloseBracket:
        out.push_back({Token::Kind::CloseBracket, "]"});
        break;
      case kComma:
      case kSemicolon:
        break;  // separators carry nothing: values are decoded by count
      case kDot:
        out.push_back({Token::Kind::Dot, "."});
        break;
      case kOpenParen:
      case kCloseParen:
      case kOpenAngle:
      case kCloseAngle:
        // Parentheses and angle brackets are dropped like separators.
        break;
      case kTemplate:
        out.push_back({Token::Kind::Template, "template"});
        break;
      case kArray:
        out.push_back({Token::Kind::Array, "array"});
        break;
      default:
        // For example, id 45 is index 5, "UCHAR".
        if (id >= kFirstPrimitive && id < kArray) {
          out.push_back({Token::Kind::Primitive, kPrimitiveNames[id - kFirstPrimitive]});
          break;
        }
        return fail(), out;
    }
  }
  // The loop ends when fewer than two bytes remain; a single trailing byte is left unread.
  return out;
}

}  // namespace rigview::engine::x
