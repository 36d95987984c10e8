#pragma once
// Where instances come from: the Linux provider reads the machine, the fixture provider a JSON file.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/wmi/value.h"

namespace rigview::wmi {

// One instance of a class: its properties in the provider's order, names compared without case.
class Instance {
 public:
  Instance() = default;
  Instance(std::initializer_list<std::pair<std::string, Value>> properties) : properties_(properties) {}

  Value get(std::string_view name) const;  // Missing when the instance has no such property
  void set(std::string name, Value value);
  const std::vector<std::pair<std::string, Value>>& properties() const { return properties_; }

 private:
  std::vector<std::pair<std::string, Value>> properties_;
};

class Provider {
 public:
  virtual ~Provider() = default;
  // Namespaces are compared without case, "/" and "\" alike.
  virtual bool has_namespace(std::string_view name) const = 0;
  // The instances of a class in enumeration order; none when the namespace does not define the class.
  virtual std::vector<Instance> instances(std::string_view name_space, std::string_view class_name) = 0;
};

// "root/CIMV2" -> "root\cimv2": the form namespaces are compared in.
std::string normalise_namespace(std::string_view name);

inline constexpr std::string_view kDefaultNamespace = "root\\cimv2";

// The namespace a connection to `name` reaches: the default one for an empty name, normalised.
std::string resolved_namespace(std::string_view name);

}  // namespace rigview::wmi
