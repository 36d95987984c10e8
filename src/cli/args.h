#pragma once
// A small command-line option parser: "--name value" options and "--flag" switches.
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rigview::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::set<std::string> with_value;  // e.g. "--report"
  std::set<std::string> flags;       // e.g. "--json"
};

class Args {
 public:
  // Throws UsageError on an unknown option, a missing value or a stray argument.
  Args(const std::vector<std::string>& argv, const OptionSpec& spec);

  std::optional<std::string> value(const std::string& name) const;
  bool flag(const std::string& name) const { return flags_.count(name) > 0; }

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

}  // namespace rigview::cli
