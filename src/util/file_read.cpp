/*
 * Reads a whole file into a string under a byte cap. One descriptor is opened, fstat decides
 * whether to refuse it (directory, non-regular under RegularOnly, a regular file already past the
 * cap), and only then is it read in 64 KiB chunks with the cap checked again on every chunk. Any
 * error leaves content empty.
 */
#include "util/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rigview {
namespace {

class FileReadCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "rigview.file"; }
  // The category has one code, 1, so every code gives the same message.
  std::string message(int) const override { return "Not a regular file"; }
};

std::error_code last_error() {
  return {errno, std::system_category()};
}

}  // namespace

std::error_code not_a_regular_file() {
  static const FileReadCategory category;
  return {1, category};
}

std::error_code read_file(const std::filesystem::path& path, std::string& content, std::size_t max_bytes,
                          ReadKind kind) {
  content.clear();
  // O_NONBLOCK keeps open() of a FIFO from waiting for a writer; it is cleared again for reading.
  const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | (kind == ReadKind::RegularOnly ? O_NONBLOCK : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return last_error();
  std::error_code ec;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ec = last_error();
  } else if (S_ISDIR(st.st_mode)) {
    ec = std::make_error_code(std::errc::is_a_directory);
  } else if (kind == ReadKind::RegularOnly && !S_ISREG(st.st_mode)) {
    ec = not_a_regular_file();
  } else if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > max_bytes) {
    ec = std::make_error_code(std::errc::file_too_large);
  } else {
    // F_SETFL sets the status flags to O_RDONLY alone, which drops O_NONBLOCK so reads wait for
    // data.
    if (kind == ReadKind::RegularOnly) ::fcntl(fd, F_SETFL, O_RDONLY);
    if (S_ISREG(st.st_mode)) content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ec = last_error();
        break;
      }
      if (n == 0) break;
      // Catches a file that grew after fstat or a stream: with max_bytes 100, 90 bytes held and a
      // chunk of 20, 110 is past the cap.
      if (content.size() + static_cast<std::size_t>(n) > max_bytes) {
        ec = std::make_error_code(std::errc::file_too_large);
        break;
      }
      content.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // No partial content is ever returned with an error.
  if (ec) content.clear();
  return ec;
}

std::string read_failure(const std::filesystem::path& path, const std::error_code& error) {
  return "cannot read '" + path.string() + "': " + error.message();
}

}  // namespace rigview
