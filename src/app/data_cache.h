#pragma once
// The per-node data cache: folders under the program folder, one per node name, holding the cache files.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rigview::app {

// The cache files of one node folder, in the order the clean-up deletes them.
extern const std::vector<std::string> kCacheFiles;

// Deletes every cache file of every node folder: file names in the outer loop, folders in the inner one,
// a yield after each file name. Failures (missing files, files in use) are skipped one by one. A node
// name that is not one plain folder name ("", ".", "..", anything with a slash) is passed over, so the
// clean-up never reaches outside the program folder; so is a node folder that is a symbolic link. A cache
// file that is a link is removed as a link. Returns how many files it deleted.
int clean_node_cache(const std::filesystem::path& program_folder, const std::vector<std::string>& nodes,
                     const std::function<void()>& yield);

}  // namespace rigview::app
