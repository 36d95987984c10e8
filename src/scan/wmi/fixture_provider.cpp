/*
 * Builds a provider from a recorded JSON document. from_file reads the file under a size cap and
 * hands the text to from_text, which checks the document's shape, converts each property with
 * to_value, and files instances under a normalised namespace and a lower-case class name.
 * instances looks both keys up the same way, so a query's case and slash direction do not matter.
 */
#include "scan/wmi/fixture_provider.h"

#include <nlohmann/json.hpp>

#include "util/file_read.h"
#include "util/text.h"

namespace rigview::wmi {
namespace {

// Far beyond any recorded machine; keeps a mistaken huge file from exhausting memory.
constexpr std::size_t kMaxFixtureBytes = 64u << 20;

// JSON strings, integers and booleans are readable values; null, arrays and anything else are not.
Value to_value(const nlohmann::json& j, int depth = 0) {
  if (j.is_string()) return Value::of(j.get<std::string>());
  if (j.is_boolean()) return Value::of(j.get<bool>());
  if (j.is_number_integer()) return Value::of(j.get<std::int64_t>());
  // Only a top-level array becomes an Array value. An array nested inside it fails this depth test
  // and becomes Null, as do floating-point numbers and JSON null.
  if (j.is_array() && depth == 0) {
    std::vector<Value> items;
    for (const auto& item : j) items.push_back(to_value(item, depth + 1));
    return Value::array(std::move(items));
  }
  return Value::null();
}

}  // namespace

FixtureProvider FixtureProvider::from_text(const std::string& json) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {  // parse errors and numbers out of range alike
    throw FixtureError(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("namespaces") || !doc["namespaces"].is_object())
    throw FixtureError("expected an object with a \"namespaces\" object");
  FixtureProvider p;
  for (const auto& [ns, classes] : doc["namespaces"].items()) {
    if (!classes.is_object()) throw FixtureError("namespace \"" + ns + "\" is not an object of classes");
    // Keys that normalise alike merge: "root/CIMV2" and "root\\cimv2" fill one map entry, and
    // classes that differ only in case append to one list.
    auto& target = p.data_[normalise_namespace(ns)];
    for (const auto& [cls, list] : classes.items()) {
      if (!list.is_array()) throw FixtureError("class \"" + cls + "\" is not an array of instances");
      auto& instances = target[to_lower(cls)];
      for (const auto& obj : list) {
        if (!obj.is_object()) throw FixtureError("an instance of \"" + cls + "\" is not an object");
        Instance inst;
        // A property named twice, even in different case, keeps the later value at the first
        // name's position, through Instance::set.
        for (const auto& [prop, value] : obj.items()) inst.set(prop, to_value(value));
        instances.push_back(std::move(inst));
      }
    }
  }
  return p;
}

FixtureProvider FixtureProvider::from_file(const std::filesystem::path& path) {
  std::string text;
  if (const std::error_code ec = read_file(path, text, kMaxFixtureBytes)) throw FixtureError(ec.message());
  return from_text(text);
}

bool FixtureProvider::has_namespace(std::string_view name) const {
  return data_.count(normalise_namespace(name)) > 0;
}

std::vector<Instance> FixtureProvider::instances(std::string_view name_space, std::string_view class_name) {
  const auto ns = data_.find(normalise_namespace(name_space));
  if (ns == data_.end()) return {};
  const auto cls = ns->second.find(to_lower(class_name));
  // Returns a copy, so a query's object set can move instances out without emptying the fixture
  // for the next query.
  return cls == ns->second.end() ? std::vector<Instance>{} : cls->second;
}

}  // namespace rigview::wmi
