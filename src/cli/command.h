#pragma once
// What every rigview-cli command does around its own work: check the arguments against its option
// table, answer --help and --version, and turn a usage error or a failure into a message and an exit
// status (2 and 1).
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/args.h"

namespace rigview::cli {

using CommandBody = std::function<int(const cmdline::Args&)>;

int run_command(std::string_view name, const std::vector<std::string>& argv,
                const cmdline::CommandDef& command, std::string_view usage, std::ostream& out,
                std::ostream& err, const CommandBody& body);

}  // namespace rigview::cli
