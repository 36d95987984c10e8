#pragma once
// A program folder and a preferences folder of the test's own, removed when it ends, so that desktop
// program tests running side by side never share a file.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/preferences.h"

namespace rigview::app {

class TempFolders {
 public:
  TempFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rigview-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    root_ = pattern;
    std::filesystem::create_directory(root_ / "program");
  }
  ~TempFolders() {
    std::error_code ignored;
    std::filesystem::permissions(root_ / "program", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolders(const TempFolders&) = delete;
  TempFolders& operator=(const TempFolders&) = delete;

  // One folder for the settings, the report and the cache, as in the build tree.
  AppFolders folders() const {
    return {root_ / "program", root_ / "preferences", root_ / "program", root_ / "program"};
  }
  operator AppFolders() const { return folders(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace rigview::app
