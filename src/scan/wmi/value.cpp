/*
 * Turns a property value into report text by kind: strings as stored, integers in decimal,
 * booleans as True or False, and none for the rest.
 */
#include "scan/wmi/value.h"

namespace rigview::wmi {

std::optional<std::string> as_text(const Value& value) {
  switch (value.kind) {
    case Value::Kind::String:
      return value.string;
    case Value::Kind::Integer:
      return std::to_string(value.integer);
    case Value::Kind::Boolean:
      return value.boolean ? "True" : "False";
    case Value::Kind::Missing:
    case Value::Kind::Null:
    case Value::Kind::Array:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace rigview::wmi
