/*
 * Parses a subset of WQL and tests instances against its WHERE clause. parse_wql runs the lexer to
 * a token list ending in End. A recursive-descent parser then builds a WqlQuery whose condition
 * tree is made of shared, immutable Condition nodes. matches walks that tree through a lookup
 * callback supplied by the caller, so evaluation never reaches a provider. Keywords, names, string
 * comparison and LIKE all ignore case.
 */
#include "scan/wmi/wql.h"

#include <cctype>
#include <charconv>

namespace rigview::wmi {

// Compares byte by byte after tolower, so unequal lengths fail at once and only single-byte case
// folding applies.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// IsNull and IsNotNull ignore the literal; Like and NotLike always carry a string literal, which
// the parser ensures.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull };

struct Condition {
  enum class Kind { And, Or, Not, Compare } kind;
  std::shared_ptr<const Condition> left, right;  // And, Or; Not uses left
  std::string property;                          // Compare
  Op op = Op::Eq;
  Value literal;
};

namespace {

// Only NOT and parentheses deepen the recursion; AND and OR chains loop, so a long flat chain
// never hits this bound.
constexpr int kMaxNesting = 64;  // outside input: bound the parser's recursion

// number is set only for Number tokens; text keeps the spelling as written.
struct Token {
  enum class Kind { Ident, String, Number, Symbol, End } kind;
  std::string text;
  std::int64_t number = 0;
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  // A minus sign directly before a digit starts a number, so "-5" is one token, while "- 5" throws
  // because a lone "-" is not a symbol.
  std::vector<Token> tokens() {
    std::vector<Token> out;
    for (;;) {
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      if (pos_ >= s_.size()) break;
      const char c = s_[pos_];
      if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        const auto start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
          ++pos_;
        out.push_back({Token::Kind::Ident, std::string(s_.substr(start, pos_ - start))});
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '-' && pos_ + 1 < s_.size() &&
                  std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
        out.push_back(number());
      } else if (c == '\'' || c == '"') {
        out.push_back(string(c));
      } else {
        // A two-character operator replaces the one-character reading of its first byte, so "!="
        // passes even though "!" alone throws.
        static constexpr std::string_view kTwo[] = {"<>", "!=", "<=", ">="};
        std::string sym(1, c);
        for (auto two : kTwo)
          if (s_.substr(pos_, 2) == two) sym = two;
        if (sym.size() == 1 && std::string_view("*,()=<>").find(c) == std::string_view::npos)
          throw WqlError("unexpected character in query");
        pos_ += sym.size();
        out.push_back({Token::Kind::Symbol, sym});
      }
    }
    // The End token stops every peek at the last element, so the parser never reads past the
    // vector.
    out.push_back({Token::Kind::End, ""});
    return out;
  }

 private:
  // Reads an optional minus, an optional 0x prefix and hex digits; "-0x10" gives -16. A value
  // beyond 64 bits makes from_chars fail and throws.
  Token number() {
    const auto start = pos_;
    if (s_[pos_] == '-') ++pos_;
    int base = 10;
    if (s_.substr(pos_, 2) == "0x" || s_.substr(pos_, 2) == "0X") {
      base = 16;
      pos_ += 2;
    }
    const auto digits = pos_;
    while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    // A letter right after the digits, as in "10g", makes the whole token malformed rather than a
    // number followed by a name.
    if (pos_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
      throw WqlError("malformed number in query");
    std::int64_t value = 0;
    const auto r = std::from_chars(s_.data() + digits, s_.data() + pos_, value, base);
    if (r.ec != std::errc() || r.ptr != s_.data() + pos_) throw WqlError("malformed number in query");
    if (s_[start] == '-') value = -value;
    return {Token::Kind::Number, std::string(s_.substr(start, pos_ - start)), value};
  }

  // A backslash takes the next character literally, so 'it\'s' reads as it's. The other quote
  // character needs no escape, and there are no other escape sequences.
  Token string(char quote) {
    ++pos_;
    std::string text;
    while (pos_ < s_.size() && s_[pos_] != quote) {
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) ++pos_;
      text += s_[pos_++];
    }
    // A trailing backslash escapes nothing: it is kept, and the missing closing quote then throws
    // here.
    if (pos_ >= s_.size()) throw WqlError("unterminated string in query");
    ++pos_;
    return {Token::Kind::String, text};
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  // Accepts SELECT, then * or a comma-separated name list, then FROM and a class, then an optional
  // WHERE condition, and nothing after.
  WqlQuery query() {
    WqlQuery q;
    expect_keyword("SELECT");
    if (symbol("*")) {
      q.all_properties = true;
    } else {
      do q.properties.push_back(identifier());
      while (symbol(","));
    }
    expect_keyword("FROM");
    q.class_name = identifier();
    if (keyword("WHERE")) q.where = or_expr(0);
    if (peek().kind != Token::Kind::End) throw WqlError("unexpected text after query");
    return q;
  }

 private:
  using Node = std::shared_ptr<const Condition>;

  // Reserved words cannot serve as property or class names, so "SELECT Name FROM Null" fails with
  // "expected a name".
  static bool is_keyword(std::string_view word) {
    for (const char* k :
         {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IS", "NULL", "LIKE", "TRUE", "FALSE"})
      if (iequals(word, k)) return true;
    return false;
  }

  const Token& peek() const { return t_[i_]; }
  bool keyword(const char* k) {
    // Consumes the token only when it matches, so callers can probe for alternatives in turn.
    if (peek().kind == Token::Kind::Ident && iequals(peek().text, k)) return ++i_, true;
    return false;
  }
  void expect_keyword(const char* k) {
    if (!keyword(k)) throw WqlError(std::string("expected ") + k);
  }
  bool symbol(const char* s) {
    if (peek().kind == Token::Kind::Symbol && peek().text == s) return ++i_, true;
    return false;
  }
  std::string identifier() {
    if (peek().kind != Token::Kind::Ident || is_keyword(peek().text)) throw WqlError("expected a name");
    return t_[i_++].text;
  }

  // NOT binds tightest, then AND, then OR, each left-associative: "a=1 OR b=2 AND c=3" builds
  // Or(a=1, And(b=2, c=3)).
  Node or_expr(int depth) {
    Node left = and_expr(depth);
    while (keyword("OR")) left = binary(Condition::Kind::Or, left, and_expr(depth));
    return left;
  }
  Node and_expr(int depth) {
    Node left = not_expr(depth);
    while (keyword("AND")) left = binary(Condition::Kind::And, left, not_expr(depth));
    return left;
  }
  Node not_expr(int depth) {
    if (depth > kMaxNesting) throw WqlError("query nested too deeply");
    if (keyword("NOT")) {
      auto c = std::make_shared<Condition>();
      c->kind = Condition::Kind::Not;
      c->left = not_expr(depth + 1);
      return c;
    }
    if (symbol("(")) {
      Node inner = or_expr(depth + 1);
      if (!symbol(")")) throw WqlError("expected )");
      return inner;
    }
    return comparison();
  }
  static Node binary(Condition::Kind kind, Node l, Node r) {
    auto c = std::make_shared<Condition>();
    c->kind = kind;
    c->left = std::move(l);
    c->right = std::move(r);
    return c;
  }

  Node comparison() {
    auto c = std::make_shared<Condition>();
    c->kind = Condition::Kind::Compare;
    // A literal on the left, as in "5 < Size", is stored as "Size > 5". That form takes only the
    // plain comparison operators, not IS or LIKE.
    if (peek().kind != Token::Kind::Ident || is_keyword(peek().text)) {
      // literal op property: flip the operator so the property stands on the left
      c->literal = literal();
      c->op = flipped(comparison_op());
      c->property = identifier();
      return c;
    }
    c->property = identifier();
    if (keyword("IS")) {
      // IS NOT NULL and IS NULL differ only by the optional NOT; any literal after them is
      // rejected by the End check.
      c->op = keyword("NOT") ? Op::IsNotNull : Op::IsNull;
      expect_keyword("NULL");
      return c;
    }
    if (keyword("NOT")) {
      expect_keyword("LIKE");
      c->op = Op::NotLike;
    } else if (keyword("LIKE")) {
      c->op = Op::Like;
    } else {
      c->op = comparison_op();
    }
    c->literal = literal();
    // Like and NotLike need a quoted pattern; a number such as "LIKE 80" throws here.
    if ((c->op == Op::Like || c->op == Op::NotLike) && c->literal.kind != Value::Kind::String)
      throw WqlError("LIKE needs a string");
    return c;
  }

  Op comparison_op() {
    // The lexer already joined "<=" and ">=", and symbol matches text exactly, so trying "<" first
    // never catches them.
    static const std::pair<const char*, Op> kOps[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"!=", Op::Ne},
                                                      {"<", Op::Lt}, {">", Op::Gt},  {"<=", Op::Le},
                                                      {">=", Op::Ge}};
    for (const auto& [s, op] : kOps)
      if (symbol(s)) return op;
    throw WqlError("expected a comparison");
  }
  // Equality and inequality read the same either way round, so only ordering operators change
  // direction.
  static Op flipped(Op op) {
    switch (op) {
      case Op::Lt:
        return Op::Gt;
      case Op::Gt:
        return Op::Lt;
      case Op::Le:
        return Op::Ge;
      case Op::Ge:
        return Op::Le;
      default:
        return op;
    }
  }

  Value literal() {
    const Token& t = peek();
    if (t.kind == Token::Kind::String) return ++i_, Value::of(t.text);
    if (t.kind == Token::Kind::Number) return ++i_, Value::of(t.number);
    if (keyword("TRUE")) return Value::of(true);
    if (keyword("FALSE")) return Value::of(false);
    if (keyword("NULL")) return Value::null();
    throw WqlError("expected a value");
  }

  std::vector<Token> t_;
  std::size_t i_ = 0;
};

// LIKE: % any run, _ one character, [set] one of a set; without case.
bool like(std::string_view text, std::string_view pattern) {
  // Iterative wildcard match with one backtrack point for the last %.
  std::size_t t = 0, p = 0, star_p = std::string_view::npos, star_t = 0;
  // Case is ignored by comparing both sides after tolower.
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  auto one = [&](std::size_t& pp, char c) -> bool {
    if (pattern[pp] == '_') return ++pp, true;
    if (pattern[pp] == '[') {
      // A "[" without a later "]" gets no set handling and falls through to a literal comparison
      // with "[".
      const auto close = pattern.find(']', pp + 1);
      if (close != std::string_view::npos) {
        std::string_view set = pattern.substr(pp + 1, close - pp - 1);
        const bool negate = !set.empty() && set[0] == '^';
        if (negate) set.remove_prefix(1);
        bool in = false;
        for (std::size_t i = 0; i < set.size(); ++i) {
          // A dash between two set members makes an inclusive range, as in "[a-f]"; a leading "^"
          // negates the set, as in "[^0-9]".
          if (i + 2 < set.size() && set[i + 1] == '-') {
            in = in || (lower(c) >= lower(set[i]) && lower(c) <= lower(set[i + 2]));
            i += 2;
          } else {
            in = in || lower(c) == lower(set[i]);
          }
        }
        pp = close + 1;
        return in != negate;
      }
    }
    return lower(pattern[pp++]) == lower(c);
  };
  while (t < text.size()) {
    // Each "%" records a restart point; on a later mismatch the match resumes just after it, with
    // the "%" absorbing one more text character.
    if (p < pattern.size() && pattern[p] == '%') {
      star_p = ++p;
      star_t = t;
      continue;
    }
    std::size_t next = p;
    if (p < pattern.size() && one(next, text[t])) {
      p = next;
      ++t;
      continue;
    }
    // With no earlier "%" to fall back on, the first mismatch is final.
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

int compare_values(const Value& a, const Value& b, bool& comparable) {
  comparable = true;
  using K = Value::Kind;
  // Two strings always compare as text, even when both hold numbers: "10" sorts before "9". The
  // shorter string sorts first when one is a prefix of the other.
  if (a.kind == K::String && b.kind == K::String) {
    for (std::size_t i = 0; i < std::min(a.string.size(), b.string.size()); ++i) {
      const int x = std::tolower(static_cast<unsigned char>(a.string[i]));
      const int y = std::tolower(static_cast<unsigned char>(b.string[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    return a.string.size() == b.string.size() ? 0 : (a.string.size() < b.string.size() ? -1 : 1);
  }
  // Otherwise both sides must be numeric: an integer, a boolean as 1 or 0, or a string that is
  // wholly a decimal integer. The string "16" against the literal 8 therefore compares as 16 > 8,
  // while "abc" against 5 is not comparable.
  auto numeric = [](const Value& v, std::int64_t& out) {
    if (v.kind == K::Integer) return out = v.integer, true;
    if (v.kind == K::Boolean) return out = v.boolean ? 1 : 0, true;
    if (v.kind == K::String) {
      const auto r = std::from_chars(v.string.data(), v.string.data() + v.string.size(), out);
      return r.ec == std::errc() && r.ptr == v.string.data() + v.string.size();
    }
    return false;
  };
  std::int64_t x = 0, y = 0;
  if (numeric(a, x) && numeric(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
  comparable = false;
  return 0;
}

bool evaluate(const Condition& c, const PropertyLookup& lookup) {
  switch (c.kind) {
    case Condition::Kind::And:
      return evaluate(*c.left, lookup) && evaluate(*c.right, lookup);
    case Condition::Kind::Or:
      return evaluate(*c.left, lookup) || evaluate(*c.right, lookup);
    case Condition::Kind::Not:
      return !evaluate(*c.left, lookup);
    case Condition::Kind::Compare:
      break;
  }
  const Value v = lookup(c.property);
  // A missing property counts as null, so "Foo IS NULL" holds for an instance that lacks Foo.
  const bool is_null = v.kind == Value::Kind::Null || v.kind == Value::Kind::Missing;
  if (c.op == Op::IsNull) return is_null;
  if (c.op == Op::IsNotNull) return !is_null;
  // Any other comparison with a null side, a NULL literal or an array is false, even <>. So NOT
  // (Name = 'x') is true when Name is null.
  if (is_null || c.literal.kind == Value::Kind::Null || v.kind == Value::Kind::Array) return false;
  if (c.op == Op::Like || c.op == Op::NotLike) {
    // LIKE tests the text form, so the integer 802 matches '80%' and the boolean true matches 'T%'
    // through "True".
    const auto text = as_text(v);
    return text && like(*text, c.literal.string) == (c.op == Op::Like);
  }
  bool comparable = false;
  const int order = compare_values(v, c.literal, comparable);
  // Values that cannot be compared fail every operator, including Ne.
  if (!comparable) return false;
  switch (c.op) {
    case Op::Eq:
      return order == 0;
    case Op::Ne:
      return order != 0;
    case Op::Lt:
      return order < 0;
    case Op::Gt:
      return order > 0;
    case Op::Le:
      return order <= 0;
    case Op::Ge:
      return order >= 0;
    default:
      return false;
  }
}

}  // namespace

// Throws WqlError on any lexical or syntax error.
WqlQuery parse_wql(std::string_view text) {
  return Parser(Lexer(text).tokens()).query();
}

bool matches(const WqlQuery& query, const PropertyLookup& lookup) {
  // A query without WHERE matches every instance.
  return !query.where || evaluate(*query.where, lookup);
}

}  // namespace rigview::wmi
