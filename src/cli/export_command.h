#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace rigview::cli {

// `rigview-cli export`: a snapshot as HTML (with a picture of the virtual PC), JSON or text.
int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `rigview-cli diff OLD NEW`: what changed between two snapshots; 0 when nothing did, 1 when something
// did, 2 when a file cannot be read (as diff does).
int run_diff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rigview::cli
