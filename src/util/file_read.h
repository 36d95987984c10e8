#pragma once
// Reading a whole input file with a size cap, so a huge file, a directory or a FIFO cannot exhaust
// memory or hang the reader; the failure's reason comes back as an error code.
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace rigview {

enum class ReadKind {
  Any,          // whatever open() gives: a pipe or a device is read until its end
  RegularOnly,  // anything else is refused without blocking ("Not a regular file")
};

// The whole content, or the reason it could not be read: the operating system's, "File too large" past
// max_bytes, "Is a directory", or "Not a regular file" under RegularOnly.
std::error_code read_file(const std::filesystem::path& path, std::string& content, std::size_t max_bytes,
                          ReadKind kind = ReadKind::Any);

// "cannot read 'FILE': REASON".
std::string read_failure(const std::filesystem::path& path, const std::error_code& error);

// The error read_file gives for a file that is not a regular one.
std::error_code not_a_regular_file();

}  // namespace rigview
