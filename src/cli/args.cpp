/*
 * Parses argv in one pass against the OptionSpec: every argument must be a known flag or a valued
 * option, and positional arguments are refused, so an Args always holds only names from the spec.
 */
#include "cli/args.h"

namespace rigview::cli {

Args::Args(const std::vector<std::string>& argv, const OptionSpec& spec) {
  for (std::size_t i = 0; i < argv.size(); ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inline_value;
    // Only "--" arguments are split, at the first '=': "--report=a=b" gives the name "--report"
    // and the value "a=b".
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    if (spec.flags.count(arg)) {
      if (inline_value) throw UsageError("option " + arg + " takes no value");
      // A repeated flag is accepted and kept once.
      flags_.insert(arg);
    } else if (spec.with_value.count(arg)) {
      if (!inline_value) {
        if (i + 1 >= argv.size()) throw UsageError("option " + arg + " needs a value");
        // The next argument is taken as the value whatever it is, so "--report --json" gives
        // "--report" the value "--json".
        inline_value = argv[++i];
      }
      // Giving an option twice is an error, whether written inline or separately.
      if (values_.count(arg)) throw UsageError("option " + arg + " given twice");
      values_[arg] = *inline_value;
    } else if (arg.rfind("-", 0) == 0) {
      throw UsageError("unknown option " + arg);
    } else {
      throw UsageError("unexpected argument '" + arg + "'");
    }
  }
}

std::optional<std::string> Args::value(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace rigview::cli
