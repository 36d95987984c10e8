#pragma once
// The command line of both programs: one table of options (options.cpp), one set of value checks
// (checks.h), and a parser that turns any bad argument into a UsageError naming it.
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rigview::cmdline {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How an option's value, or a positional argument, is checked.
enum class Check {
  Flag,        // takes no value
  Text,        // any text but the empty one
  Directory,   // an existing folder
  InputFile,   // an existing, readable regular file (not a folder, a FIFO or a device)
  ReportFile,  // as InputFile, but a missing file is allowed (it reads as an empty report)
  OutputFile,  // where a file is written; "-" is standard output
  Size,        // WIDTHxHEIGHT
  Colour,      // 0xRRGGBB or #RRGGBB
  Device,      // reference or opengl
  Command,     // a camera command
  Drag,        // X0,Y0,X1,Y1[,left|right]
  View,        // front, above, side, back or TILT,TURN
  Coordinate,  // a pixel coordinate
  Format,      // html, json or text (unless the command names its own formats)
  Seconds,     // a time between refreshes: a positive number of seconds
  Count,       // a whole number from 1
  Anonymize,   // blank or hash
};

struct OptionDef {
  std::string_view name;  // "--report"
  Check check;
  bool repeatable = false;
  // The value only as "--name=VALUE"; "--name" alone is a flag (the value is empty then).
  bool inline_value_only = false;
};

// The options a program or subcommand takes and how its arguments fit together.
struct CommandDef {
  std::vector<std::string_view> options = {};  // names from the option table
  Check positional = Check::Flag;              // Flag: no positional arguments
  std::size_t min_positional = 0, max_positional = 0;
  std::vector<std::string_view> required = {};
  std::vector<std::pair<std::string_view, std::string_view>> exclusive = {};
  bool missing_report_is_empty = false;        // --report may name a file that does not exist yet
  std::vector<std::string_view> formats = {};  // what --format takes when not html, json or text
};

// The one option table; throws std::logic_error for a name not in it.
const OptionDef& option(std::string_view name);

class Args {
 public:
  // Throws UsageError on an unknown option, a missing or bad value, a repeated option, a stray or bad
  // positional argument, a missing required option or two options that exclude each other. With --help or
  // --version only the options themselves are checked.
  Args(const std::vector<std::string>& argv, const CommandDef& command);

  bool flag(std::string_view name) const { return values_.count(std::string(name)) > 0; }
  // The value of a non-repeatable option.
  std::optional<std::string> value(std::string_view name) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> values(std::string_view name) const;
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::vector<std::string> positional_;
};

// "rigview-cli 2.0.0": the program's name and the project's version.
std::string version_line(std::string_view program);

}  // namespace rigview::cmdline
