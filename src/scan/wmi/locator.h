#pragma once
// The scripting face of the query layer: a locator connects to a namespace, the services object runs
// WQL, the object set enumerates its instances once, and an object reads a property by name.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scan/wmi/provider.h"
#include "scan/wmi/wql.h"

namespace rigview::wmi {

// A failed connection or query. The message never holds the password.
class WmiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SWbemObject {
 public:
  SWbemObject(Instance instance, std::shared_ptr<const WqlQuery> query, std::size_t index = 0)
      : instance_(std::move(instance)), query_(std::move(query)), index_(index) {}
  // The value of a property the query selected; Missing for one it did not select or the class lacks.
  Value property(std::string_view name) const;
  // The same as text by the value rules; empty when it cannot be read.
  std::optional<std::string> text(std::string_view name) const { return as_text(property(name)); }
  // Where the instance stands among all the provider's instances of its class, matching or not.
  std::size_t index() const { return index_; }

 private:
  Instance instance_;
  std::shared_ptr<const WqlQuery> query_;
  std::size_t index_;
};

class SWbemObjectSet {
 public:
  SWbemObjectSet(WqlQuery query, std::vector<Instance> instances);
  // The next instance that satisfies the query, or none at the end. The set is enumerated once.
  std::optional<SWbemObject> next();

 private:
  std::shared_ptr<const WqlQuery> query_;
  std::vector<Instance> instances_;
  std::size_t position_ = 0;
};

class SWbemServices {
 public:
  SWbemServices(Provider& provider, std::string name_space)
      : provider_(provider), ns_(std::move(name_space)) {}
  // Throws WmiError for a query that does not parse.
  SWbemObjectSet ExecQuery(std::string_view wql);

 private:
  Provider& provider_;
  std::string ns_;
};

class SWbemLocator {
 public:
  explicit SWbemLocator(Provider& provider) : provider_(provider) {}
  // Local connections only: a server name, or credentials (which the local machine does not take),
  // or a namespace the provider does not know throw WmiError.
  std::unique_ptr<SWbemServices> ConnectServer(std::string_view server, std::string_view name_space,
                                               std::string_view user, std::string_view password);

 private:
  Provider& provider_;
};

}  // namespace rigview::wmi
