#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace rigview::cli {

// `rigview-cli render`: loads model files into one scene, draws it once on the software device with
// the default scene and writes a PNG.
int run_render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rigview::cli
