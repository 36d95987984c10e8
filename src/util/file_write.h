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
// - "-" is standard output;
// - a regular file (or a new one) is replaced atomically: a temporary file beside it, synced, then
//   renamed over it, so a crash or a full disk leaves the old file intact. A new file gets the usual
//   mode under the umask, a replaced one keeps its mode;
// - a symbolic link is followed and its target replaced; the link stays;
// - anything else that exists (a device, a FIFO, a link to one) is written in place.
WriteResult write_file(const std::filesystem::path& path, std::string_view content);

}  // namespace rigview
