// rigview-smbios-helper: run as root through pkexec when the user asks for a scan with administrator
// rights. It does one thing: copies the firmware's SMBIOS entry point and table to standard output,
// with serial numbers, asset tags and UUIDs blanked. It takes no arguments and reads nothing else.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "scan/privileged/smbios_dump.h"

namespace {

// The entry point and the raw table are read from these two sysfs files and nothing else.
constexpr const char* kEntryPointPath = "/sys/firmware/dmi/tables/smbios_entry_point";
constexpr const char* kTablePath = "/sys/firmware/dmi/tables/DMI";

// O_NOFOLLOW fails the open when the last component is a link, O_NONBLOCK keeps a FIFO from
// stalling it, and the fstat check refuses anything but a regular file.
std::optional<std::vector<std::uint8_t>> read_file(const char* path, std::size_t limit) {
  const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "rigview-smbios-helper: cannot open %s: %s\n", path, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "rigview-smbios-helper: %s is not a regular file\n", path);
    ::close(fd);
    return std::nullopt;
  }
  // Reading one byte past limit lets a larger file be refused rather than cut short.
  std::vector<std::uint8_t> data(limit + 1);
  std::size_t size = 0;
  while (size < data.size()) {
    const ssize_t n = ::read(fd, data.data() + size, data.size() - size);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "rigview-smbios-helper: cannot read %s: %s\n", path, std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (size > limit) {
    std::fprintf(stderr, "rigview-smbios-helper: %s is larger than %zu bytes\n", path, limit);
    return std::nullopt;
  }
  data.resize(size);
  return data;
}

}  // namespace

int main(int argc, char**) {
  // Any argument gives exit status 2; each read or write failure gives 1, and read_smbios_as_admin
  // reports both as the helper's failure.
  if (argc > 1) {
    std::fprintf(stderr, "rigview-smbios-helper: takes no arguments\n");
    return 2;
  }
  rigview::SmbiosDump dump;
  auto entry = read_file(kEntryPointPath, rigview::kMaxEntryPoint);
  auto table = read_file(kTablePath, rigview::kMaxDumpTable);
  // Both files must be read; a failure has already written its reason to standard error, whose
  // first line the caller shows.
  if (!entry || !table) return 1;
  dump.entry_point = std::move(*entry);
  dump.table = std::move(*table);
  // Identifiers are blanked in the table before encoding, so the output never carries them.
  rigview::blank_identifiers(dump.table);
  const std::string out = rigview::encode_dump(dump);
  std::size_t written = 0;
  // write may take only part of the buffer; the loop goes on from where it stopped, retries on
  // EINTR and stops with status 1 on an error or a zero return.
  while (written < out.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, out.data() + written, out.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::fprintf(stderr, "rigview-smbios-helper: cannot write to standard output: %s\n",
                   std::strerror(errno));
      return 1;
    }
    written += static_cast<std::size_t>(n);
  }
  return 0;
}
