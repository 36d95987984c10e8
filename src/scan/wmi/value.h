#pragma once
// A property value as the query layer hands it out, and the rule that turns it into report text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigview::wmi {

struct Value {
  enum class Kind { Missing, Null, String, Integer, Boolean, Array };

  Kind kind = Kind::Missing;
  std::string string;
  std::int64_t integer = 0;
  bool boolean = false;
  std::vector<Value> items;

  static Value missing() { return {}; }
  static Value null() { return with(Kind::Null); }
  static Value of(std::string s) {
    Value v = with(Kind::String);
    v.string = std::move(s);
    return v;
  }
  static Value of(const char* s) { return of(std::string(s)); }
  static Value of(std::int64_t i) {
    Value v = with(Kind::Integer);
    v.integer = i;
    return v;
  }
  static Value of(int i) { return of(static_cast<std::int64_t>(i)); }
  static Value of(bool b) {
    Value v = with(Kind::Boolean);
    v.boolean = b;
    return v;
  }
  static Value array(std::vector<Value> items) {
    Value v = with(Kind::Array);
    v.items = std::move(items);
    return v;
  }

  bool operator==(const Value&) const = default;

 private:
  static Value with(Kind kind) {
    Value v;
    v.kind = kind;
    return v;
  }
};

// A string unchanged, a whole number in decimal, a boolean as "True" or "False". Null, an array and
// a missing property have no text form.
std::optional<std::string> as_text(const Value& value);

}  // namespace rigview::wmi
