/*
 * Gives a test its own writable copy of one recorded sensor tree, kept in a TempFolder that
 * deletes it along with the object; write, remove and link edit the copy, so a reader sees each
 * change on its next refresh.
 */
#pragma once
// A private copy of a recorded sensor tree, so a test can change it between refreshes.
#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.h"

namespace rigview::test {

inline const std::filesystem::path kSensorTrees = std::filesystem::path(RIGVIEW_TEST_DATA) / "sensors";

class SensorTreeCopy {
 public:
  explicit SensorTreeCopy(const std::string& name) {
    // copy_symlinks copies links as links, so relative links inside the tree still resolve within
    // the copy.
    std::filesystem::copy(
        kSensorTrees / name, root(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  }
  std::filesystem::path root() const { return scratch_.path() / "tree"; }
  void write(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((root() / path).parent_path());
    std::ofstream(root() / path) << text << '\n';
  }
  void remove(const std::string& path) const { std::filesystem::remove_all(root() / path); }
  void link(const std::string& path, const std::string& target) const {
    std::filesystem::create_directories((root() / path).parent_path());
    std::filesystem::create_directory_symlink(target, root() / path);
  }

 private:
  TempFolder scratch_;
};

}  // namespace rigview::test
