#include "util/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "util/file_write.h"

namespace rigview {
namespace fs = std::filesystem;

namespace {

// A build tree's bin/ sits beside its CMakeCache.txt; an installed bin/ sits in a prefix.
bool is_installed_bin(const fs::path& folder) {
  std::error_code ec;
  return folder.filename() == "bin" && !fs::exists(folder.parent_path() / "CMakeCache.txt", ec);
}

// A folder only this user can use: a real folder (not a link), owned by uid, no group or other access.
bool is_private_folder(const fs::path& folder, uid_t uid) {
  struct stat st {};
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
         (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

class SharedFolderCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "rigview.folder"; }
  std::string message(int) const override { return "Its folder can be written by other users"; }
};

// XDG base directories must be absolute; a relative one is ignored.
fs::path absolute_env(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value && value[0] == '/' ? fs::path(value) : fs::path();
}

}  // namespace

fs::path private_temp_folder(const fs::path& temp, uid_t uid) {
  const std::string name = "rigview-" + std::to_string(uid);
  const fs::path named = temp / name;
  mkdir(named.c_str(), 0700);  // fails harmlessly when it exists; the check below decides
  if (is_private_folder(named, uid)) return named;
  // The name is taken by someone else: the same private substitute on every run, so files are not
  // scattered over new folders and the report of one run is there for the next.
  const std::string prefix = name + "-";
  fs::path found;
  std::error_code ec;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() == prefix.size() + 6 && entry.starts_with(prefix) &&
        is_private_folder(it->path(), uid) && (found.empty() || it->path() < found))
      found = it->path();
  }
  if (!found.empty()) return found;
  std::string pattern = (temp / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) != nullptr) return pattern;
  return {};
}

std::error_code own_folder_refusal(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if ((st.st_mode & S_IWOTH) || (st.st_uid != geteuid() && (st.st_mode & S_IWGRP))) {
    static const SharedFolderCategory category;
    return {1, category};
  }
  return {};
}

WriteResult write_own_file(const fs::path& path, std::string_view content) {
  if (const std::error_code ec = own_folder_refusal(path.parent_path())) return {path, ec};
  return write_file(path, content);
}

ProgramFolders locate_program_folders(const fs::path& exe, const EnvLookup& env) {
  const fs::path folder = exe.parent_path();
  const bool portable = !folder.empty() && !is_installed_bin(folder) && access(folder.c_str(), W_OK) == 0;

  const fs::path home = absolute_env(env, "HOME");
  fs::path fallback;  // where all three go without HOME, decided only when needed
  const auto base = [&](const char* variable, const char* under_home) -> fs::path {
    if (fs::path xdg = absolute_env(env, variable); !xdg.empty()) return xdg / "rigview";
    if (!home.empty()) return home / under_home / "rigview";
    if (fallback.empty()) {
      const fs::path runtime = absolute_env(env, "XDG_RUNTIME_DIR");
      if (!runtime.empty() && is_private_folder(runtime, getuid())) {
        fallback = runtime / "rigview";
      } else {
        const fs::path tmpdir = absolute_env(env, "TMPDIR");
        fallback = private_temp_folder(tmpdir.empty() ? fs::path("/tmp") : tmpdir, getuid());
      }
    }
    return fallback;
  };
  ProgramFolders folders;
  folders.preferences = base("XDG_CONFIG_HOME", ".config");
  if (portable) {
    folders.settings = folders.state = folders.cache = folder;
  } else {
    folders.settings = folders.preferences;
    folders.state = base("XDG_STATE_HOME", ".local/state");
    folders.cache = base("XDG_CACHE_HOME", ".cache");
  }
  return folders;
}

fs::path program_folder(FileKind kind) {
  static const ProgramFolders folders = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return locate_program_folders(ec ? fs::path() : exe, [](const char* name) { return std::getenv(name); });
  }();
  const fs::path& folder = kind == FileKind::Settings      ? folders.settings
                           : kind == FileKind::Preferences ? folders.preferences
                           : kind == FileKind::State       ? folders.state
                                                           : folders.cache;
  // Created on first need, private as the base directory rules ask; a failure shows when a file
  // is written there, with the folder's name.
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder.parent_path(), ec);
    mkdir(folder.c_str(), 0700);
  }
  return folder;
}

}  // namespace rigview
