#pragma once
// Writing a whole file so that a failure never passes as success and never leaves a half-written file.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace rigview {

// What a write came to: ok, or the file and the operating system's reason.
class WriteResult {
 public:
  WriteResult() = default;
  WriteResult(std::filesystem::path file, std::error_code error) : file_(std::move(file)), error_(error) {}

  bool ok() const { return !error_; }
  const std::error_code& error() const { return error_; }
  const std::filesystem::path& file() const { return file_; }
  // "cannot write 'FILE': REASON" ("No space left on device", "Permission denied", ...); empty when ok.
  std::string message() const;

 private:
  std::filesystem::path file_;
  std::error_code error_;
};

// Writes `content` as the whole of `path`:
// - "-" is standard output; /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are the open
//   descriptors themselves (a pipe, a terminal, or a file the shell opened, appended to as it was opened);
// - a regular file (or a new one) is replaced atomically: a temporary file beside it, synced, then
//   renamed over it, so a crash or a full disk leaves the old file intact. A new file gets the usual
//   mode under the umask, a replaced one keeps its mode;
// - a symbolic link is followed and its target replaced; the link stays. As the kernel's
//   protected_symlinks rule has it (applied here whatever the system's setting), a link in a sticky
//   folder that everyone can write is not followed unless it belongs to this user or to the folder's
//   owner: "Permission denied";
// - anything else that exists (a device, a FIFO, a link to one) is written in place.
WriteResult write_file(const std::filesystem::path& path, std::string_view content);

// A write in two steps, for files that must change together: the constructor writes the content to the
// temporary file (nothing visible changes), commit() renames it into place. A device or a stream is
// written at commit(). Destroyed uncommitted, the temporary file is removed.
class StagedWrite {
 public:
  StagedWrite(std::filesystem::path path, std::string_view content);
  StagedWrite(const StagedWrite&) = delete;
  StagedWrite& operator=(const StagedWrite&) = delete;
  ~StagedWrite();

  // The staging's failure, if any (commit() then returns it again).
  const WriteResult& staged() const { return staged_; }
  WriteResult commit();

 private:
  std::filesystem::path path_;    // as given, for messages
  std::filesystem::path target_;  // the file the content lands in, links followed
  std::string temp_;              // the staged temporary file; empty when written at commit
  std::string content_;           // what a device or a stream gets at commit
  int descriptor_ = -1;           // an open descriptor the content goes to
  bool in_place_ = false;
  bool committed_ = false;
  WriteResult staged_;
};

// The file a write of `path` lands in: links followed as write_file follows them; `path` itself when it
// names no file, or a link that cannot or may not be followed.
std::filesystem::path write_target(const std::filesystem::path& path);

// Removes the temporary files a write of `path` leaves when it is killed before its rename. Only for
// files whose writers all hold a lock that the caller holds now: anyone else's temporary would go too.
void remove_stale_temporaries(const std::filesystem::path& path);

// The descriptor a name such as /dev/stdout or /proc/self/fd/3 stands for, or -1.
int descriptor_name(const std::filesystem::path& path);

}  // namespace rigview
