#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "util/file_write.h"

namespace rigview {

// What a folder of the program holds.
enum class FileKind {
  Settings,     // "tvrsc.ini"
  Preferences,  // the desktop program's "preferences.ini": always the configuration folder
  State,        // the report and the snapshot: the last scan, kept between runs
  Cache,        // the per-node data cache
};

// Where the program keeps its files.
//  - A program run from the build tree (its executable in bin/ beside CMakeCache.txt) or from any folder
//    that is not a bin/ folder (the test programs, a portable copy) keeps everything in its executable's
//    folder when that is writable, so development needs no set-up.
//  - An installed program (its executable in <prefix>/bin), or one whose folder is not writable, never
//    writes under its prefix: settings go to $XDG_CONFIG_HOME/rigview (~/.config/rigview), the report and
//    snapshot to $XDG_STATE_HOME/rigview (~/.local/state/rigview), the data cache to
//    $XDG_CACHE_HOME/rigview (~/.cache/rigview).
//  - The desktop program's preferences always go to $XDG_CONFIG_HOME/rigview (~/.config/rigview).
//  - Without HOME (and without the XDG variable), a private folder: $XDG_RUNTIME_DIR/rigview, else
//    <temp>/rigview-<uid> created 0700 and checked to be a folder owned by this user that nobody else can
//    enter, else (that name taken by someone else) a private <temp>/rigview-<uid>-XXXXXX, the same one on
//    every run.
struct ProgramFolders {
  std::filesystem::path preferences;
  std::filesystem::path settings;
  std::filesystem::path state;
  std::filesystem::path cache;
};

// Reads an environment variable; nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

// The decision itself, from the executable's path and the environment (tests pass their own).
// Creates nothing but the private fallback folder when it is needed.
ProgramFolders locate_program_folders(const std::filesystem::path& exe, const EnvLookup& env);

// <temp>/rigview-<uid>, made private; when that name is taken by anything that is not this user's private
// folder, the first private <temp>/rigview-<uid>-XXXXXX of this user, made by mkdtemp when there is
// none. Empty only when nothing can be made.
std::filesystem::path private_temp_folder(const std::filesystem::path& temp, uid_t uid);

// Why the program must not write its own files (settings, preferences, report, snapshot) into `folder`:
// everyone may write into it, or another user's group may (the folder is not this user's). Whoever can
// write there can plant a link that points the write at another of this user's files. Empty when it
// may, and for a folder that does not exist (the write then fails with its own reason).
std::error_code own_folder_refusal(const std::filesystem::path& folder);

// write_file for a file of the program's own, refused with "Its folder can be written by other users".
WriteResult write_own_file(const std::filesystem::path& path, std::string_view content);

// The folder of this running program for one kind of file, decided once per process from
// /proc/self/exe and created (0700) on first need.
std::filesystem::path program_folder(FileKind kind);

}  // namespace rigview
