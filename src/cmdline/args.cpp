/*
 * Parses one subcommand's argument vector against its CommandDef and the shared option table. The
 * constructor first makes a single pass that collects each option's values by name and sets the
 * positional arguments aside, throwing UsageError at the first unknown, repeated or valueless
 * option. Unless --help or --version was given, it then checks every value, the number and kind of
 * positional arguments, the required options and the exclusive pairs, in that order. Once
 * constructed, every stored name holds at least one value; value returns the last one and values
 * returns all of them.
 */
#include "cmdline/args.h"

#include <algorithm>
#include <cctype>

#include "cmdline/checks.h"
#include "util/version.h"

namespace rigview::cmdline {
namespace {

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// "-5" is a number, not an option: pixel coordinates may be negative.
bool looks_like_option(const std::string& arg) {
  // "-5" and "-.5" count as positional, and a lone "-" does too because it is only one character
  // long.
  return arg.size() > 1 && arg[0] == '-' &&
         !(std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

}  // namespace

Args::Args(const std::vector<std::string>& argv, const CommandDef& command) {
  auto check_of = [&](const OptionDef& def) {
    // A command that accepts a missing report gets --report checked as ReportFile instead of the
    // table's InputFile.
    return def.name == "--report" && command.missing_report_is_empty ? Check::ReportFile : def.check;
  };
  for (std::size_t i = 0; i < argv.size(); ++i) {
    std::string arg = argv[i];
    // "-h" is rewritten before the lookup, so it behaves exactly as --help does, including the
    // later repeat check.
    if (arg == "-h") arg = "--help";
    if (!looks_like_option(arg)) {
      positional_.push_back(arg);
      continue;
    }
    std::optional<std::string> inline_value;
    // Only long options are split at '=', and only at the first one: "--out=a=b" gives the name
    // "--out" and the value "a=b".
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // The command's own list is checked first, so an option from the table that this command does
    // not take is reported as unknown.
    if (std::find(command.options.begin(), command.options.end(), arg) == command.options.end())
      throw UsageError("unknown option " + arg);
    const OptionDef& def = option(arg);
    auto& values = values_[arg];
    // Flags record an empty value, so a flag given twice is caught here as well.
    if (!values.empty() && !def.repeatable) throw UsageError("option " + arg + " given twice");
    // A bare inline-only option is a flag with an empty value. "--anonymize=hash" gives "hash",
    // while "--anonymize hash" gives an empty value and leaves "hash" positional.
    if (def.check == Check::Flag || (def.inline_value_only && !inline_value)) {
      if (inline_value) throw UsageError("option " + arg + " takes no value");
      values.emplace_back();
      continue;
    }
    if (!inline_value) {
      if (i + 1 >= argv.size()) throw UsageError("option " + arg + " needs a value");
      // The next argument is taken as the value whatever it looks like, so "--out --json" writes
      // to a file named "--json".
      inline_value = argv[++i];
    }
    values.push_back(*inline_value);
  }
  // Returning here lets --help and --version work alongside otherwise bad positional or required
  // arguments.
  if (flag("--help") || flag("--version")) return;

  for (const auto& [name, values] : values_)
    for (const std::string& v : values) {
      if (name == "--format" && !command.formats.empty()) {
        if (std::find(command.formats.begin(), command.formats.end(), v) != command.formats.end()) continue;
        std::string wanted;
        // Joins the names with commas and a final "or": the sensors list gives "wants text, csv,
        // json or prometheus".
        for (std::string_view f : command.formats)
          wanted += (wanted.empty() ? "" : f == command.formats.back() ? " or " : ", ") + std::string(f);
        throw UsageError(name + " " + quoted(v) + ": wants " + wanted);
      }
      // The empty value of a bare inline-only option skips the check, since "--anonymize" alone is
      // a valid flag.
      if (const auto reason =
              v.empty() && option(name).inline_value_only ? std::nullopt : refusal(check_of(option(name)), v))
        throw UsageError(name + " " + quoted(v) + ": " + *reason);
    }
  if (positional_.size() < command.min_positional || positional_.size() > command.max_positional) {
    // With max_positional at 0, min is also 0, so reaching here means at least one positional
    // exists and front() has one.
    if (command.max_positional == 0) throw UsageError("unexpected argument " + quoted(positional_.front()));
    if (positional_.size() > command.max_positional)
      throw UsageError("unexpected argument " + quoted(positional_[command.max_positional]));
    throw UsageError(command.min_positional == command.max_positional
                         ? "wants " + std::to_string(command.min_positional) + " arguments"
                         : "wants at least " + std::to_string(command.min_positional) + " argument");
  }
  for (const std::string& p : positional_)
    if (const auto reason = refusal(command.positional, p)) throw UsageError(quoted(p) + ": " + *reason);
  for (std::string_view name : command.required)
    if (!values_.count(name)) throw UsageError("option " + std::string(name) + " is required");
  for (const auto& [a, b] : command.exclusive)
    if (values_.count(a) && values_.count(b))
      throw UsageError(std::string(a) + " and " + std::string(b) + " exclude each other");
}

std::optional<std::string> Args::value(std::string_view name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  // Never empty for a stored name, because the entry is only created on the way to pushing a
  // value.
  return it->second.back();
}

std::vector<std::string> Args::values(std::string_view name) const {
  const auto it = values_.find(name);
  // A copy: an empty vector when the option was not given.
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

std::string version_line(std::string_view program) {
  return std::string(program) + " " + kVersion;
}

}  // namespace rigview::cmdline
