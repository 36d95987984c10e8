#pragma once
// Instances recorded in a JSON file: {"namespaces": {"root\\cimv2": {"Win32_X": [{prop: value}, ...]}}}.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "scan/wmi/provider.h"

namespace rigview::wmi {

class FixtureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FixtureProvider : public Provider {
 public:
  // Throws FixtureError when the text is not JSON of that shape.
  static FixtureProvider from_text(const std::string& json);
  // Throws FixtureError with the reason ("Is a directory", "File too large", ...) when the file cannot be
  // read or is not a fixture; the message leaves naming the file to the caller.
  static FixtureProvider from_file(const std::filesystem::path& path);

  bool has_namespace(std::string_view name) const override;
  std::vector<Instance> instances(std::string_view name_space, std::string_view class_name) override;

 private:
  // namespace (normalised) -> class (lower case) -> instances
  std::map<std::string, std::map<std::string, std::vector<Instance>>> data_;
};

}  // namespace rigview::wmi
