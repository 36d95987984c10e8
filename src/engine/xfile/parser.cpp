#include <algorithm>
#include <cctype>
#include <map>
#include <new>
#include <string>

#include "engine/xfile/binary_lexer.h"
#include "engine/xfile/text_lexer.h"
#include "engine/xfile/tokens.h"
#include "engine/xfile/xfile.h"
#include "util/file_read.h"

namespace rigview::engine::x {

bool XObject::is(std::string_view template_name) const {
  if (type.size() != template_name.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(type[i])) !=
        std::tolower(static_cast<unsigned char>(template_name[i])))
      return false;
  return true;
}

namespace {

constexpr int kMaxDepth = 64;  // nesting a crafted file cannot push the parser's stack past
using K = Token::Kind;

struct ParseError {
  const char* why = "unexpected token";
};

// Templated on the lexer so that its next() is inlined into the value loop.
template <typename Source>
class Parser {
 public:
  Parser(Source& source, XFile& file) : source_(source), file_(file) {}

  // `describe` names an abandoned object: its first tokens (type, name) and the reason.
  template <typename Describe>
  void file(Describe&& describe) {
    while (peek() != K::End) {
      const Token first = ahead_[ahead_first_];
      const Token second = peek(1) == K::Name ? ahead_[(ahead_first_ + 1) & 3] : Token{K::End, {}};
      try {
        if (peek() == K::Template) {
          template_declaration();
        } else if (peek() == K::Name) {
          auto object = data_object(0);
          file_.objects.push_back(std::move(object));
        } else if (peek() == K::Error) {
          ++file_.objects_abandoned;
          file_.abandoned.push_back(
              describe(first, Token{K::End, {}}, "a character the format does not have"));
          return;  // nothing can be read past a token the lexer could not make
        } else {
          skip();  // stray separators between objects
        }
        registered_.clear();
      } catch (const ParseError& e) {
        ++file_.objects_abandoned;
        file_.abandoned.push_back(describe(first, second, e.why));
        forget_names_of_abandoned_object();
        skip_rest_of_object();
      }
    }
  }

 private:
  // Up to three tokens of lookahead, in a ring of four.
  K peek(std::size_t ahead = 0) {
    while (ahead_count_ <= ahead) ahead_[(ahead_first_ + ahead_count_++) & 3] = source_.next();
    return ahead_[(ahead_first_ + ahead) & 3].kind;
  }
  // The token stays valid until three more are looked at.
  const Token& take() {
    const K k = peek();
    if (k == K::End) throw ParseError{"the file ends inside it"};
    if (k == K::Error) throw ParseError{"a character the format does not have"};
    const Token& t = ahead_[ahead_first_];
    ahead_first_ = (ahead_first_ + 1) & 3;
    --ahead_count_;
    if (k == K::OpenBrace) ++depth_;
    if (k == K::CloseBrace && depth_ > 0) --depth_;
    return t;
  }
  void skip() { (void)take(); }
  void expect(K kind) {
    if (take().kind != kind) throw ParseError{};
  }

  // After an error: continue after the closing brace that matches the object's first opening brace.
  void skip_rest_of_object() {
    try {
      while (depth_ == 0 && peek() != K::OpenBrace) skip();
      while (depth_ > 0) skip();
    } catch (const ParseError&) {
      // the input ended inside the object
    }
    depth_ = 0;
  }

  void template_declaration() {
    expect(K::Template);
    Template tpl;
    if (peek() != K::Name) throw ParseError{};
    tpl.name = std::string(take().text);
    expect(K::OpenBrace);
    if (peek() == K::Guid) tpl.guid = std::string(take().text);
    while (peek() != K::CloseBrace) {
      if (peek() == K::OpenBracket) {  // restriction: open "[...]" or a list of templates
        skip();
        tpl.open = true;
        while (peek() != K::CloseBracket) take();
        skip();
        continue;
      }
      TemplateMember m;
      if (peek() == K::Array) skip();
      if (peek() != K::Name && peek() != K::Primitive) throw ParseError{};
      m.type = std::string(take().text);
      if (peek() != K::Name) throw ParseError{};
      m.name = std::string(take().text);
      // "[n]" or "[member]" sizes an array; any other bracket opens the restriction.
      while (peek() == K::OpenBracket && (peek(1) == K::Integer || peek(1) == K::Name) &&
             peek(2) == K::CloseBracket) {
        skip();
        const Token& dim = take();
        if (dim.kind == K::Integer)
          m.dimensions.push_back(std::to_string(static_cast<long long>(dim.number)));
        else if (dim.kind == K::Name)
          m.dimensions.push_back(std::string(dim.text));
        else
          throw ParseError{};
        expect(K::CloseBracket);
      }
      tpl.members.push_back(std::move(m));
    }
    skip();
    file_.templates.push_back(std::move(tpl));
  }

  std::unique_ptr<XObject> data_object(int depth) {
    if (depth > kMaxDepth) throw ParseError{"nested deeper than 64 objects"};
    auto o = std::make_unique<XObject>();
    o->type = std::string(take().text);
    if (peek() == K::Name) o->name = std::string(take().text);
    expect(K::OpenBrace);
    if (peek() == K::Guid) o->guid = std::string(take().text);
    for (;;) {
      if (ahead_count_ == 0) {
        // Numbers go to a scratch list that keeps its room from object to object, then once to the object.
        scratch_.clear();
        source_.append_numbers([&](double v, bool integer) { scratch_.push_back({v, -1, integer}); });
        if (o->values.empty() && scratch_.size() > 4096) {
          o->values.swap(scratch_);  // a long run (a mesh's vertices) is kept as it is, not copied
        } else {
          o->values.insert(o->values.end(), scratch_.begin(), scratch_.end());
        }
      }
      const K k = peek();
      if (k == K::CloseBrace) {
        skip();
        break;
      }
      if (k == K::End) throw ParseError{"the file ends inside it"};
      if (k == K::Integer || k == K::Float) {
        const Token& t = take();
        o->values.push_back({t.number, -1, k == K::Integer});
      } else if (k == K::String) {
        o->values.push_back({0, static_cast<std::int32_t>(o->strings.size()), false});
        o->strings.emplace_back(take().text);
      } else if (k == K::Comma || k == K::Semicolon || k == K::Dot || k == K::Guid) {
        skip();
      } else if (k == K::OpenBrace) {
        reference(*o);
      } else if (k == K::Name &&
                 (peek(1) == K::OpenBrace || (peek(1) == K::Name && peek(2) == K::OpenBrace))) {
        auto child = data_object(depth + 1);
        register_name(*child);
        o->children.push_back({child.get(), false, {}});
        o->owned.push_back(std::move(child));
      } else if (k == K::Name) {
        skip();  // a bare word among the values: nothing the standard templates hold
      } else {
        throw ParseError{};
      }
    }
    if (depth == 0) register_name(*o);
    return o;
  }

  // "{ name }", "{ <guid> }" or "{ name <guid> }": an earlier object, by name first.
  void reference(XObject& o) {
    expect(K::OpenBrace);
    XChild child;
    child.is_reference = true;
    if (peek() == K::Name) child.reference = std::string(take().text);
    if (peek() == K::Guid) {
      const std::string guid(take().text);
      if (child.reference.empty()) child.reference = guid;
    }
    expect(K::CloseBrace);
    if (const auto it = named_.find(child.reference); it != named_.end()) child.object = it->second;
    o.children.push_back(std::move(child));
  }

  void register_name(const XObject& o) {
    for (const std::string* key : {&o.name, &o.guid}) {
      if (key->empty()) continue;
      const auto it = named_.find(*key);
      registered_.emplace_back(*key, it == named_.end() ? nullptr : it->second);
      named_[*key] = &o;
    }
  }

  // An abandoned object is freed: later references must not find anything inside it.
  void forget_names_of_abandoned_object() {
    for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
      if (it->second)
        named_[it->first] = it->second;
      else
        named_.erase(it->first);
    }
    registered_.clear();
  }

  Source& source_;
  XFile& file_;
  Token ahead_[4] = {};
  std::size_t ahead_first_ = 0, ahead_count_ = 0;
  int depth_ = 0;  // opening braces taken and not yet closed
  std::vector<XValue> scratch_;
  std::map<std::string, const XObject*> named_;
  // Names registered while the current top-level object is read, with what they named before.
  std::vector<std::pair<std::string, const XObject*>> registered_;
};

bool header_is(std::span<const std::uint8_t> b, std::size_t at, std::string_view s) {
  return std::string_view(reinterpret_cast<const char*>(b.data()) + at, s.size()) == s;
}

XFile parse_bytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 16 || !header_is(bytes, 0, "xof ")) throw XFileError("not a .x file");
  if (!header_is(bytes, 4, "03")) throw XFileError("unsupported .x version");
  const bool double_floats = header_is(bytes, 12, "0064");
  if (!double_floats && !header_is(bytes, 12, "0032")) throw XFileError("unsupported float size");
  std::span<const std::uint8_t> body = bytes.subspan(16);
  std::vector<std::uint8_t> inflated;
  bool binary;
  if (header_is(bytes, 8, "txt "))
    binary = false;
  else if (header_is(bytes, 8, "bin "))
    binary = true;
  else if (header_is(bytes, 8, "tzip") || header_is(bytes, 8, "bzip")) {
    binary = header_is(bytes, 8, "bzip");
    inflated = inflate_mszip(body);
    body = inflated;
  } else {
    throw XFileError("unknown .x format");
  }
  XFile file;
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  // "Frame 'Legs' at line 12: the file ends inside it"; a binary file gives the byte offset instead.
  auto describe = [&](const Token& first, const Token& second, const char* why) {
    std::string out = first.kind == K::Template ? "template" : std::string(first.text);
    if (!second.text.empty()) out += " '" + std::string(second.text) + "'";
    const char* at = first.text.data();
    if (at && at >= text.data() && at <= text.data() + text.size()) {
      const auto offset = static_cast<std::size_t>(at - text.data());
      if (!inflated.empty())
        out += " at byte " + std::to_string(offset) + " of the inflated content";
      else if (binary)
        out += " at byte " + std::to_string(offset + 16);
      else  // the header is line 1
        out += " at line " + std::to_string(1 + std::count(text.begin(), text.begin() + offset, '\n'));
    }
    return (out.empty() ? std::string("an object") : out) + ": " + why;
  };
  if (binary) {
    BinaryTokens tokens(body, double_floats);
    Parser(tokens, file).file(describe);
  } else {
    TextTokens tokens(text);
    Parser(tokens, file).file(describe);
  }
  return file;
}

}  // namespace

XFile parse_xfile(std::span<const std::uint8_t> bytes) {
  try {
    return parse_bytes(bytes);
  } catch (const std::bad_alloc&) {
    throw XFileError("not enough memory to read the file");
  }
}

XFile load_xfile(const std::filesystem::path& path) {
  std::string bytes;
  // Only regular files: a FIFO or a device would block or never end.
  if (const std::error_code ec = read_file(path, bytes, kMaxContent, ReadKind::RegularOnly))
    throw XFileError(read_failure(path, ec));
  return parse_xfile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace rigview::engine::x
