/*
 * Runs the SMBIOS helper as root through pkexec and turns the outcome into a decoded dump or a
 * message for the user. read_smbios_as_admin first refuses an installed helper a non-root user
 * could change, then spawns pkexec with the helper's path, collects standard output and standard
 * error through two pipes with drain, waits for the child and sorts its exit status into pkexec's
 * refusals, the helper's failures and success, which goes through decode_dump. make_admin_provider
 * builds a provider from the table, or a normal one with a warning.
 */
#include "scan/privileged/admin_read.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace rigview {

#ifndef RIGVIEW_HELPER_PATH
#define RIGVIEW_HELPER_PATH "/usr/local/libexec/rigview/rigview-smbios-helper"
#endif
// A build may set RIGVIEW_HELPER_PATH to another location; that path is what helper_refusal
// checks.
const char* const kHelperPath = RIGVIEW_HELPER_PATH;

namespace {

// pkexec's own exit statuses.
constexpr int kPkexecDismissed = 126;      // the dialog was dismissed
constexpr int kPkexecNotAuthorised = 127;  // not authorised, or the password was wrong

// The largest entry point and table plus 64 bytes for the header line that precedes them.
constexpr std::size_t kMaxOutput = kMaxEntryPoint + kMaxDumpTable + 64;
constexpr std::size_t kMaxErrorText = 4096;

// Reads both pipes to their end, keeping at most `limit` bytes of each.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  // Output may grow to one byte past kMaxOutput, so the caller can tell an oversized answer from
  // one that fits exactly; standard error keeps only its first 4096 bytes.
  const std::size_t limits[2] = {kMaxOutput + 1, kMaxErrorText};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // poll ignores a descriptor set to -1; POLLHUP or POLLERR lead to a read that returns 0 or
      // fails, closing that side.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fds[i].fd = -1;
        --open;
        continue;
      }
      // Bytes past the limit are still read and dropped, so the child never blocks on a full pipe.
      const std::size_t room = limits[i] - std::min(limits[i], sinks[i]->size());
      sinks[i]->append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
  }
}

std::string first_line(const std::string& text) {
  const std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "no message" : line;
}

}  // namespace

std::string helper_refusal(const std::filesystem::path& helper) {
  // The helper and then each folder up to "/" are checked, since a change to any of them could
  // replace the file; a path that cannot be stat'ed is skipped.
  for (std::filesystem::path at = helper;; at = at.parent_path()) {
    struct stat st {};
    if (::stat(at.c_str(), &st) == 0 && (st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH))))
      return "'" + at.string() + "' can be changed by users other than root";
    if (!at.has_relative_path()) return {};
  }
}

AdminReadResult read_smbios_as_admin(const AdminCommand& command) {
  AdminReadResult result;
  const std::string helper = command.helper.empty() ? kHelperPath : command.helper;
  // pkexec runs it as root once an administrator agrees: never a program a user could have replaced
  // (an install into a user's prefix).
  if (command.helper.empty()) {
    // Only the installed default is checked; a helper named in AdminCommand is run as given.
    result.error = helper_refusal(helper);
    if (!result.error.empty()) return result;
  }
  int out_pipe[2], err_pipe[2];
  // O_CLOEXEC keeps the pipes out of other programs; the dup2 in the child gives it standard
  // output and error without that flag.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  std::string pkexec = command.pkexec;
  char* argv[] = {pkexec.data(), const_cast<char*>(helper.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, pkexec.c_str(), &actions, nullptr, argv, environ);
  // The parent then closes its write ends, otherwise drain would never see end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    result.error = spawned == ENOENT
                       ? "'" + command.pkexec + "' is not installed (package pkexec or policykit-1)"
                       : "cannot run '" + command.pkexec + "': " + std::strerror(spawned);
    return result;
  }
  std::string out, err;
  drain(out_pipe[0], err_pipe[0], out, err);
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  // Waits again when interrupted by a signal.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) {
    result.error = "'" + helper + "' ended abnormally";
    return result;
  }
  // The helper's own failures exit with 1 or 2, so 126 and 127 are taken as pkexec's answers.
  switch (const int code = WEXITSTATUS(status)) {
    case 0:
      // drain kept up to kMaxOutput + 1 bytes, so a larger size means the helper wrote more than
      // any dump may hold.
      if (out.size() > kMaxOutput) {
        result.error = "'" + helper + "' wrote more than an SMBIOS table holds";
        return result;
      }
      // On failure decode_dump fills why and the dump stays empty; the error names the helper.
      if (std::string why; !(result.dump = decode_dump(out, why))) result.error = "'" + helper + "': " + why;
      return result;
    case kPkexecDismissed:
      result.error = "administrator rights were not given (the request was dismissed)";
      return result;
    case kPkexecNotAuthorised:
      result.error = "administrator rights were refused: " + first_line(err);
      return result;
    default:
      result.error = "'" + helper + "' failed (exit status " + std::to_string(code) + "): " + first_line(err);
      return result;
  }
}

std::unique_ptr<LinuxProvider> make_admin_provider(std::string& warning, const AdminCommand& command) {
  AdminReadResult read = read_smbios_as_admin(command);
  // "/" scans this machine, with the table the helper read passed along.
  if (read.dump) return std::make_unique<LinuxProvider>("/", std::move(read.dump->table));
  warning = "the scan with administrator rights fell back to a normal scan: " + read.error;
  return std::make_unique<LinuxProvider>("/");
}

}  // namespace rigview
