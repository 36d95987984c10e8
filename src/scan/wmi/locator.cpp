/*
 * Carries a WQL query from connection to property reads. ConnectServer checks the target and
 * resolves the namespace, and ExecQuery parses the text and fetches every instance of the class.
 * The object set then applies the WHERE clause lazily, one next call at a time.
 */
#include "scan/wmi/locator.h"

namespace rigview::wmi {

Value SWbemObject::property(std::string_view name) const {
  // With a property list, a name outside it reads as Missing even when the instance has that
  // property; the list is matched without case.
  if (!query_->all_properties) {
    bool selected = false;
    for (const auto& p : query_->properties) selected = selected || iequals(p, name);
    if (!selected) return Value::missing();
  }
  return instance_.get(name);
}

SWbemObjectSet::SWbemObjectSet(WqlQuery query, std::vector<Instance> instances)
    : query_(std::make_shared<const WqlQuery>(std::move(query))), instances_(std::move(instances)) {}

std::optional<SWbemObject> SWbemObjectSet::next() {
  while (position_ < instances_.size()) {
    const std::size_t index = position_++;
    Instance& candidate = instances_[index];
    // A matching instance is moved out, so the set can be walked only once. index counts instances
    // that were skipped too: with A, B, C where B fails, the objects carry 0 and 2.
    if (matches(*query_, [&](std::string_view name) { return candidate.get(name); }))
      return SWbemObject(std::move(candidate), query_, index);
  }
  return std::nullopt;
}

SWbemObjectSet SWbemServices::ExecQuery(std::string_view wql) {
  WqlQuery query;
  try {
    query = parse_wql(wql);
  } catch (const WqlError& e) {
    throw WmiError(std::string("Invalid query: ") + e.what());
  }
  // A class the namespace does not define yields an empty set, not an error.
  auto instances = provider_.instances(ns_, query.class_name);
  return SWbemObjectSet(std::move(query), std::move(instances));
}

std::unique_ptr<SWbemServices> SWbemLocator::ConnectServer(std::string_view server,
                                                           std::string_view name_space, std::string_view user,
                                                           std::string_view password) {
  (void)password;  // checked by nobody locally; never logged or echoed
  if (!server.empty()) throw WmiError("remote machines are not supported");
  if (!user.empty()) throw WmiError("user credentials cannot be used for local connections");
  const std::string ns = resolved_namespace(name_space);
  // The message quotes the namespace as the caller wrote it, not its normalised form.
  if (!provider_.has_namespace(ns)) throw WmiError("Invalid namespace: " + std::string(name_space));
  return std::make_unique<SWbemServices>(provider_, ns);
}

}  // namespace rigview::wmi
