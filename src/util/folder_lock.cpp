/*
 * Takes an exclusive flock on a descriptor of the folder itself, opened read-only, with "."
 * standing for an empty path. The lock lasts until the destructor closes that descriptor.
 */
#include "util/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace rigview {

FolderLock::FolderLock(const std::filesystem::path& folder, Wait wait) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int r;
  // Retried only when a signal interrupts the wait. With Wait::No a lock held elsewhere makes
  // flock fail at once, so held_ stays false.
  do r = ::flock(fd_, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0));
  while (r != 0 && errno == EINTR);
  held_ = r == 0;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace rigview
