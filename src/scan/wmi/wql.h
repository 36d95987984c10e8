#pragma once
// WQL, the query language of the scan layer: SELECT *|prop[, prop...] FROM Class [WHERE condition].
// Keywords, class and property names compare without case; so do string comparisons, as in WMI.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scan/wmi/value.h"

namespace rigview::wmi {

class WqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Condition;

struct WqlQuery {
  bool all_properties = false;
  std::vector<std::string> properties;  // as written; empty when all_properties
  std::string class_name;
  std::shared_ptr<const Condition> where;  // null when there is no WHERE clause
};

// Throws WqlError for anything that is not a well-formed query.
WqlQuery parse_wql(std::string_view text);

// Looks a property of the instance being tested up by name (without case); Missing when there is none.
using PropertyLookup = std::function<Value(std::string_view name)>;

// True when the instance satisfies the query's WHERE clause (always, without one).
bool matches(const WqlQuery& query, const PropertyLookup& lookup);

// Case-insensitive ASCII comparison, as WMI compares names.
bool iequals(std::string_view a, std::string_view b);

}  // namespace rigview::wmi
