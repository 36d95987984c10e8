#include "util/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <random>

namespace rigview {
namespace {

std::error_code last_error() {
  return {errno, std::system_category()};
}

std::error_code write_all(int fd, std::string_view content) {
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Follows symbolic links to the file they finally name (which need not exist); ELOOP after 40 links.
std::error_code resolve_links(std::filesystem::path& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) return ec;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

std::error_code write_in_place(const std::filesystem::path& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return last_error();
  std::error_code ec = write_all(fd, content);
  if (::close(fd) != 0 && !ec) ec = last_error();
  return ec;
}

// A new file beside `path` that no one else has opened; the kernel applies the umask to 0666.
int create_temporary(const std::filesystem::path& path, std::string& temp) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + path.filename().string() + ".";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    temp = (dir / name).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::error_code replace_atomically(const std::filesystem::path& path, const struct stat* old,
                                   std::string_view content) {
  if (path.filename().empty()) return std::make_error_code(std::errc::is_a_directory);
  std::string temp;
  const int fd = create_temporary(path, temp);
  if (fd < 0) return last_error();
  std::error_code ec;
  if (old && ::fchmod(fd, old->st_mode & 07777) != 0) ec = last_error();
  if (!ec) ec = write_all(fd, content);
  if (!ec && ::fsync(fd) != 0) ec = last_error();
  if (::close(fd) != 0 && !ec) ec = last_error();
  if (!ec && std::rename(temp.c_str(), path.c_str()) != 0) ec = last_error();
  if (ec) ::unlink(temp.c_str());
  return ec;
}

}  // namespace

std::string WriteResult::message() const {
  if (ok()) return {};
  return "cannot write '" + file_.string() + "': " + error_.message();
}

WriteResult write_file(const std::filesystem::path& path, std::string_view content) {
  if (path == "-") {
    std::cout.flush();  // what the program printed before comes first
    return {"standard output", write_all(STDOUT_FILENO, content)};
  }
  std::filesystem::path target = path;
  if (const std::error_code ec = resolve_links(target)) return {path, ec};
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return {path, last_error()};
    return {path, replace_atomically(target, nullptr, content)};
  }
  if (!S_ISREG(st.st_mode)) return {path, write_in_place(target, content)};
  return {path, replace_atomically(target, &st, content)};
}

}  // namespace rigview
