#pragma once
// An exclusive lock on a folder (flock on the folder itself, so no lock file can be planted or left
// behind), held while files in it that belong together are replaced.
#include <filesystem>

namespace rigview {

class FolderLock {
 public:
  enum class Wait { Yes, No };
  // Waits for the lock unless told not to. A folder that cannot be opened is not locked (a write there
  // fails by itself, with its own reason).
  explicit FolderLock(const std::filesystem::path& folder, Wait wait = Wait::Yes);
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), held_(other.held_) { other.fd_ = -1; }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();

  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace rigview
