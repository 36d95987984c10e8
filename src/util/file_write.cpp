/*
 * Writes a whole file through StagedWrite: the constructor decides where the content goes and
 * stages it, commit() makes it visible, and write_file does both at once. Names of open
 * descriptors get the content at commit; other paths are resolved through their links, an existing
 * file that is not regular is written in place at commit, and a regular or missing one gets a
 * synced temporary file beside it that commit renames over it. The temporary files are named from
 * a fixed prefix and eight letters of kLetters, which is also how remove_stale_temporaries
 * recognises them.
 */
#include "util/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <iostream>
#include <random>

namespace rigview {
namespace {

namespace fs = std::filesystem;

// sizeof counts the terminating NUL, hence the minus one where a letter is drawn.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 8;
// ".NAME.XXXXXXXX" stays within NAME_MAX however long the file's own name is.
constexpr std::size_t kMaxTempStem = NAME_MAX - kRandomLetters - 2;

std::error_code last_error() {
  return {errno, std::system_category()};
}

std::error_code write_all(int fd, std::string_view content) {
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    // A zero-byte write would otherwise loop forever; it is reported as a full disk.
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may write, only links of the
// follower or of the folder's owner are followed, so another user cannot point our write at our files.
std::error_code may_follow(const fs::path& link, const struct stat& link_stat) {
  struct stat folder {};
  if (::stat(folder_of(link).c_str(), &folder) != 0) return last_error();
  // Shared means both the sticky bit and write for others, as in a common temporary folder.
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  if (shared && link_stat.st_uid != ::geteuid() && link_stat.st_uid != folder.st_uid)
    return std::make_error_code(std::errc::permission_denied);
  return {};
}

enum class TargetKind { Missing, Regular, Other };

struct Target {
  fs::path path;
  TargetKind kind = TargetKind::Missing;
  struct stat st {};
  std::error_code error;
};

// Follows symbolic links to the file they finally name (which need not exist); ELOOP after 40 links.
Target resolve(const fs::path& path) {
  Target t;
  t.path = path;
  // hops counts links already followed: up to 40 are followed, and a 41st link ends in ELOOP.
  for (int hops = 0; hops <= 40; ++hops) {
    if (::lstat(t.path.c_str(), &t.st) != 0) {
      // ENOENT is no error: the final name may be created, and kind stays Missing.
      if (errno != ENOENT) t.error = last_error();
      return t;
    }
    if (!S_ISLNK(t.st.st_mode)) {
      t.kind = S_ISREG(t.st.st_mode) ? TargetKind::Regular : TargetKind::Other;
      return t;
    }
    if (hops == 40) break;
    if ((t.error = may_follow(t.path, t.st))) return t;
    const fs::path next = fs::read_symlink(t.path, t.error);
    if (t.error) return t;
    // A relative link target counts from the link's own folder, not from the working directory.
    t.path = next.is_absolute() ? next : folder_of(t.path) / next;
  }
  t.error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return t;
}

std::error_code write_in_place(const fs::path& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return last_error();
  std::error_code ec = write_all(fd, content);
  // A close failure is reported only when the write itself succeeded.
  if (::close(fd) != 0 && !ec) ec = last_error();
  return ec;
}

std::string temp_prefix(const fs::path& target) {
  return "." + target.filename().string().substr(0, kMaxTempStem) + ".";
}

// A new file beside `path` that no one else has opened; the kernel applies the umask to 0666.
int create_temporary(const fs::path& path, std::string& temp) {
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temp_prefix(path);
    // Each of the eight letters is one of the 62 characters of kLetters.
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    temp = (folder_of(path) / name).string();
    // O_EXCL makes the file new; only EEXIST retries, any other error returns -1 with errno set.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // After 100 collisions errno is still EEXIST, which is what the caller then reports.
  return -1;
}

// The whole content in a synced temporary file beside `target`, with the mode of the file it replaces.
std::error_code stage_temporary(const fs::path& target, const struct stat* old, std::string_view content,
                                std::string& temp) {
  // A path such as "dir/" has no file name to put a temporary beside.
  if (target.filename().empty()) return std::make_error_code(std::errc::is_a_directory);
  const int fd = create_temporary(target, temp);
  if (fd < 0) {
    temp.clear();
    return last_error();
  }
  std::error_code ec;
  // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
  if (old && ::fchmod(fd, old->st_mode & 07777) != 0) ec = last_error();
  if (!ec) ec = write_all(fd, content);
  if (!ec && ::fsync(fd) != 0) ec = last_error();
  if (::close(fd) != 0 && !ec) ec = last_error();
  if (ec) {
    ::unlink(temp.c_str());
    temp.clear();
  }
  return ec;
}

}  // namespace

std::string WriteResult::message() const {
  if (ok()) return {};
  return "cannot write '" + file_.string() + "': " + error_.message();
}

int descriptor_name(const fs::path& path) {
  const std::string name = path.string();
  int fd = -1;
  if (name == "/dev/stdout") {
    fd = STDOUT_FILENO;
  } else if (name == "/dev/stderr") {
    fd = STDERR_FILENO;
  } else {
    // Both prefixes are tried; only one can match, and a match parses the rest as a decimal
    // number.
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
      if (!name.starts_with(prefix)) continue;
      const char* first = name.data() + prefix.size();
      const char* last = name.data() + name.size();
      const auto r = std::from_chars(first, last, fd);
      // Refuses empty digits, overflow or trailing text, such as "/dev/fd/" or "/dev/fd/3x".
      if (first == last || r.ec != std::errc() || r.ptr != last) fd = -1;
    }
  }
  // F_GETFD fails on a closed descriptor, so only an open one is returned.
  return fd >= 0 && ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
}

StagedWrite::StagedWrite(fs::path path, std::string_view content) : path_(std::move(path)) {
  // "-" is standard output; path_ then becomes a readable name for messages.
  descriptor_ = path_ == "-" ? STDOUT_FILENO : descriptor_name(path_);
  if (path_ == "-") path_ = "standard output";
  // A descriptor only keeps a copy of the content; nothing is written before commit.
  if (descriptor_ >= 0) {
    content_ = content;
    return;
  }
  const Target target = resolve(path_);
  target_ = target.path;
  std::error_code ec = target.error;
  // An existing device or FIFO cannot be renamed over, so its content waits for commit.
  if (!ec && target.kind == TargetKind::Other) {
    in_place_ = true;
    content_ = content;
  } else if (!ec) {
    // A missing target gets nullptr, so the new file keeps the umask's mode instead of a copied
    // one.
    ec = stage_temporary(target_, target.kind == TargetKind::Regular ? &target.st : nullptr, content, temp_);
  }
  staged_ = {path_, ec};
}

StagedWrite::~StagedWrite() {
  // Once committed the temporary has been renamed or removed already, so it is left alone.
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

WriteResult StagedWrite::commit() {
  // A failed staging returns its error unchanged; a second commit writes nothing and returns the
  // staging's result.
  if (!staged_.ok() || committed_) return staged_;
  committed_ = true;
  std::error_code ec;
  if (descriptor_ >= 0) {
    // Flushing std::cout first keeps earlier printed output ahead of the bytes written straight to
    // the descriptor.
    if (descriptor_ == STDOUT_FILENO) std::cout.flush();  // what the program printed before comes first
    ec = write_all(descriptor_, content_);
  } else if (in_place_) {
    ec = write_in_place(target_, content_);
  } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ec = last_error();
    ::unlink(temp_.c_str());
  }
  return {path_, ec};
}

WriteResult write_file(const fs::path& path, std::string_view content) {
  return StagedWrite(path, content).commit();
}

fs::path write_target(const fs::path& path) {
  const Target target = resolve(path);
  // When links cannot be followed the given path is the best answer.
  return target.error ? path : target.path;
}

void remove_stale_temporaries(const fs::path& path) {
  const fs::path target = write_target(path);
  // A path with no file name has no temporaries to look for.
  if (target.filename().empty()) return;
  const std::string prefix = temp_prefix(target);
  std::error_code ec;
  // A folder that cannot be read, or an error mid-way, simply ends the search.
  for (fs::directory_iterator it(folder_of(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For target "report.txt" the prefix is ".report.txt." and a match is a name like
    // ".report.txt.Ab3dE9xQ": the prefix plus exactly eight letters.
    if (name.size() != prefix.size() + kRandomLetters || !name.starts_with(prefix)) continue;
    if (name.find_first_not_of(kLetters, prefix.size()) != std::string::npos) continue;
    struct stat st {};
    // lstat keeps links and anything not regular out of the removal.
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(it->path().c_str());
  }
}

}  // namespace rigview
