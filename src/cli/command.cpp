/*
 * Runs one rigview-cli command: parses argv against the command's option table, answers --help or
 * --version before the body runs, and turns exceptions from parsing or the body into a prefixed
 * message and exit status 2 for usage errors, 1 for other failures.
 */
#include "cli/command.h"

#include <new>
#include <stdexcept>

namespace rigview::cli {

int run_command(std::string_view name, const std::vector<std::string>& argv,
                const cmdline::CommandDef& command, std::string_view usage, std::ostream& out,
                std::ostream& err, const CommandBody& body) {
  const std::string prefix = "rigview-cli " + std::string(name) + ": ";
  try {
    const cmdline::Args args(argv, command);
    // --help is checked first, so with both switches only the usage is printed.
    if (args.flag("--help")) {
      out << usage;
      return 0;
    }
    if (args.flag("--version")) {
      out << cmdline::version_line("rigview-cli") << '\n';
      return 0;
    }
    // Exceptions thrown by the body are caught below as well, so a usage error from it also prints
    // the usage.
    return body(args);
  } catch (const cmdline::UsageError& e) {
    err << prefix << e.what() << '\n' << usage;
    return 2;
  } catch (const std::runtime_error& e) {
    err << prefix << e.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << prefix << "not enough memory\n";
    return 1;
  }
}

}  // namespace rigview::cli
