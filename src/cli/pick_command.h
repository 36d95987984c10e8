#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace rigview::cli {

// `rigview-cli pick X Y`: the virtual PC as `render` makes it, then a press at (X, Y); prints the
// picked frame's name and the part's caption, one a line (empty when nothing was identified).
int run_pick(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rigview::cli
