/*
 * Keeps an instance's properties as an ordered list looked up without case, and brings namespace
 * names into the one form providers compare.
 */
#include "scan/wmi/provider.h"

#include <algorithm>
#include <cctype>

#include "scan/wmi/wql.h"

namespace rigview::wmi {

Value Instance::get(std::string_view name) const {
  for (const auto& [key, value] : properties_)
    if (iequals(key, name)) return value;
  return Value::missing();
}

void Instance::set(std::string name, Value value) {
  // Setting an existing name, in any case, replaces its value in place and keeps the first
  // spelling and position.
  for (auto& [key, v] : properties_)
    if (iequals(key, name)) {
      v = std::move(value);
      return;
    }
  properties_.emplace_back(std::move(name), std::move(value));
}

std::string normalise_namespace(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string resolved_namespace(std::string_view name) {
  return normalise_namespace(name.empty() ? kDefaultNamespace : name);
}

}  // namespace rigview::wmi
