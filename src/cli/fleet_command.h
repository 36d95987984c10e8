#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace rigview::cli {

// rigview-cli fleet DIR [--format text|html|json] [--out FILE] [--stale DAYS]
int run_fleet(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace rigview::cli
