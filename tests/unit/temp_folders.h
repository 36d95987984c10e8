#pragma once
// A program folder and a preferences folder of the test's own, removed when it ends, so that desktop
// program tests running side by side never share a file.
#include <filesystem>
#include <string>

#include "app/preferences.h"
#include "scratch_folder.h"

namespace rigview::app {

class TempFolders {
 public:
  TempFolders() { std::filesystem::create_directory(root() / "program"); }
  ~TempFolders() {
    // A test may have made the program folder read-only; the scratch folder's removal needs it writable.
    std::error_code ignored;
    std::filesystem::permissions(root() / "program", std::filesystem::perms::owner_all, ignored);
  }

  // One folder for the settings, the report and the cache, as in the build tree; the model files the
  // build made.
  AppFolders folders() const {
    return {root() / "program", root() / "preferences", root() / "program", root() / "program",
            RIGVIEW_MEDIA_DIR};
  }
  operator AppFolders() const { return folders(); }
  const std::filesystem::path& root() const { return scratch_.path(); }

 private:
  test::TempFolder scratch_;
};

}  // namespace rigview::app
