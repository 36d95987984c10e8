#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace rigview::cli {

// `rigview-cli scan`: runs the full scan and writes the report file.
int run_scan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rigview::cli
