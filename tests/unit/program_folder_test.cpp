/*
 * Checks where the program keeps its settings, state, cache and preferences, and that its own
 * files are never written into folders other users can change. Each test gets a fresh scratch
 * folder from SetUp, removed by TearDown, and builds the layouts it needs with make_folder. The
 * environment is faked with env_of instead of being read from the process. locate_program_folders
 * is checked against a build tree, an installed program and missing HOME or XDG variables.
 * private_temp_folder and write_own_file are checked against squatted names, links and open
 * folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "util/program_folder.h"

namespace rigview {
namespace {
namespace fs = std::filesystem;

// A scratch folder per test, with the layouts the decision looks at.
class ProgramFolderTest : public ::testing::Test {
 protected:
  // mkdtemp writes the real name into pattern's own buffer and creates the folder with mode 0700;
  // an ASSERT failing here stops the test before it runs.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rigview-folders-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Only the last folder gets mode; intermediate ones keep the default. The default owner_all
  // (0700) is what is_private accepts.
  fs::path make_folder(const fs::path& relative, fs::perms mode = fs::perms::owner_all) {
    const fs::path p = root_ / relative;
    fs::create_directories(p);
    fs::permissions(p, mode);
    return p;
  }
  // The map is copied into the lambda, so the returned c_str pointers stay valid as long as the
  // lookup does. An unset name gives nullptr, as getenv would.
  static EnvLookup env_of(const std::map<std::string, std::string>& vars) {
    return [vars](const char* name) -> const char* {
      const auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
  // lstat does not follow links, so a link to a folder fails S_ISDIR. The folder must be owned by
  // the real user and have no group or other bits.
  static bool is_private(const fs::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
  }

  fs::path root_;
};

// CMakeCache.txt in build/ marks a build tree, found from build/bin and also from two levels down.
// Both keep all three folders beside the executable even though HOME and XDG_CONFIG_HOME are set.
TEST_F(ProgramFolderTest, BuildTreeAndOtherFoldersKeepTheExecutablesFolder) {
  const fs::path build_bin = make_folder("build/bin");
  std::ofstream(root_ / "build/CMakeCache.txt") << "# build tree\n";
  const fs::path tests = make_folder("build/tests/unit");
  const auto env = env_of({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/x/config"}});
  for (const fs::path& folder : {build_bin, tests}) {
    const ProgramFolders f = locate_program_folders(folder / "rigview-cli", env);
    EXPECT_EQ(f.settings, folder);
    EXPECT_EQ(f.state, folder);
    EXPECT_EQ(f.cache, folder);
  }
}

TEST_F(ProgramFolderTest, InstalledProgramUsesTheXdgFolders) {
  // A writable prefix (root's /usr, a user's ~/.local) is still never written.
  const fs::path exe = make_folder("usr/bin") / "rigview-cli";
  struct Case {
    std::map<std::string, std::string> env;
    const char *settings, *state, *cache;
  };
  // With only HOME set, the defaults are .config, .local/state and .cache under it. A relative or
  // empty XDG value falls back to that default, as in the third case.
  const Case cases[] = {
      {{{"HOME", "/home/u"}},
       "/home/u/.config/rigview",
       "/home/u/.local/state/rigview",
       "/home/u/.cache/rigview"},
      {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}, {"XDG_CACHE_HOME", "/k"}},
       "/c/rigview",
       "/s/rigview",
       "/k/rigview"},
      // Relative base directories are invalid and ignored.
      {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "c"}, {"XDG_STATE_HOME", ""}, {"XDG_CACHE_HOME", "./k"}},
       "/home/u/.config/rigview",
       "/home/u/.local/state/rigview",
       "/home/u/.cache/rigview"},
  };
  for (const Case& c : cases) {
    const ProgramFolders f = locate_program_folders(exe, env_of(c.env));
    EXPECT_EQ(f.settings, c.settings);
    EXPECT_EQ(f.state, c.state);
    EXPECT_EQ(f.cache, c.cache);
  }
}

TEST_F(ProgramFolderTest, UnwritableFolderFallsBackToXdg) {
  // Without skipping, root would pass the write check on the 0500 folder and keep the executable's
  // folder.
  if (geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
  const fs::path folder = make_folder("readonly", fs::perms::owner_read | fs::perms::owner_exec);
  const ProgramFolders f = locate_program_folders(folder / "rigview", env_of({{"HOME", "/home/u"}}));
  EXPECT_EQ(f.settings, "/home/u/.config/rigview");
  fs::permissions(folder, fs::perms::owner_all);
}

// The runtime folder is ours with mode 0700, so all three folders go under it rather than under
// TMPDIR.
TEST_F(ProgramFolderTest, WithoutHomeThePrivateRuntimeFolder) {
  const fs::path exe = make_folder("usr/bin") / "rigview";
  const fs::path runtime = make_folder("run/user/1000");
  const ProgramFolders f = locate_program_folders(
      exe, env_of({{"XDG_RUNTIME_DIR", runtime.string()}, {"TMPDIR", root_.string()}}));
  EXPECT_EQ(f.settings, runtime / "rigview");
  EXPECT_EQ(f.state, runtime / "rigview");
  EXPECT_EQ(f.cache, runtime / "rigview");
  // A set XDG variable still wins for its own kind.
  EXPECT_EQ(
      locate_program_folders(exe, env_of({{"XDG_RUNTIME_DIR", runtime.string()}, {"XDG_STATE_HOME", "/s"}}))
          .state,
      "/s/rigview");
}

// TMPDIR is mode 0777, like /tmp. A runtime folder others may write is ignored, giving the same
// tmp/rigview-<uid> as without it, and it is created private.
TEST_F(ProgramFolderTest, WithoutHomeOrRuntimeAPrivateTempFolder) {
  const fs::path exe = make_folder("usr/bin") / "rigview";
  const fs::path tmp = make_folder("tmp", fs::perms::all);  // like /tmp: anyone may create names in it
  const fs::path shared_runtime = make_folder("shared-run", fs::perms::owner_all | fs::perms::others_all);
  for (const auto& env : {env_of({{"TMPDIR", tmp.string()}}),
                          env_of({{"TMPDIR", tmp.string()}, {"XDG_RUNTIME_DIR", shared_runtime.string()}})}) {
    const ProgramFolders f = locate_program_folders(exe, env);
    EXPECT_EQ(f.settings, tmp / ("rigview-" + std::to_string(getuid())));
    EXPECT_EQ(f.state, f.settings);
    EXPECT_TRUE(is_private(f.settings)) << f.settings;
  }
}

// Each thing planted at the expected name must be passed over for a private substitute directly
// inside tmp.
TEST_F(ProgramFolderTest, TakenTempNameIsNotUsed) {
  const fs::path tmp = make_folder("tmp", fs::perms::all);
  const fs::path named = tmp / ("rigview-" + std::to_string(getuid()));
  const fs::path elsewhere = make_folder("mine");
  // What another user could have put there first: an open folder, a link to a folder, a file.
  const auto open_folder = [&] { make_folder(named.lexically_relative(root_), fs::perms::all); };
  const auto link = [&] { fs::create_directory_symlink(elsewhere, named); };
  const auto file = [&] { std::ofstream(named) << "x"; };
  for (const auto& plant :
       {std::function<void()>(open_folder), std::function<void()>(link), std::function<void()>(file)}) {
    plant();
    const fs::path got = private_temp_folder(tmp, getuid());
    ASSERT_FALSE(got.empty());
    EXPECT_NE(got, named);
    EXPECT_EQ(got.parent_path(), tmp);
    EXPECT_TRUE(is_private(got)) << got;
    // Cleanup between plants: remove deletes a link itself and not elsewhere, and the file or
    // empty folder. The last line catches a folder with contents.
    fs::remove_all(got);
    fs::remove(named);
    if (fs::is_directory(named)) fs::remove_all(named);
  }
  // Only root can chown. A 0700 folder owned by uid 65534 is private but not ours, so it must not
  // be chosen.
  if (geteuid() == 0) {  // a private folder of another user
    fs::create_directory(named);
    fs::permissions(named, fs::perms::owner_all);
    ASSERT_EQ(chown(named.c_str(), 65534, 65534), 0);
    EXPECT_NE(private_temp_folder(tmp, getuid()), named);
  }
}

// A squatted name must not make every run a new folder: the report of one run is there for the next.
TEST_F(ProgramFolderTest, TakenTempNameGivesTheSameSubstituteEveryRun) {
  // The squatter is a file; the first substitute then gets a report file.
  const fs::path tmp = make_folder("tmp", fs::perms::all);
  std::ofstream(tmp / ("rigview-" + std::to_string(getuid()))) << "squatted";
  const fs::path first = private_temp_folder(tmp, getuid());
  ASSERT_FALSE(first.empty());
  std::ofstream(first / "report") << "scan";
  EXPECT_EQ(private_temp_folder(tmp, getuid()), first);
  EXPECT_EQ(private_temp_folder(tmp, getuid()), first);
  // Exactly two entries remain, the squatted file and one substitute, so repeated calls created no
  // further folders.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 2);
}

// Without HOME the preferences go where the settings would, never to "//.config".
TEST_F(ProgramFolderTest, PreferencesWithoutHomeGoToThePrivateFolder) {
  // Without HOME, both the build tree and the installed program put preferences in the private
  // temp folder. With HOME, even a build tree puts them in ~/.config/rigview, unlike its settings.
  const fs::path tmp = make_folder("tmp", fs::perms::all);
  const fs::path build_bin = make_folder("build/bin");
  std::ofstream(root_ / "build/CMakeCache.txt") << "# build tree\n";
  const fs::path installed = make_folder("usr/bin");
  for (const fs::path& folder : {build_bin, installed}) {
    const ProgramFolders f = locate_program_folders(folder / "rigview", env_of({{"TMPDIR", tmp.string()}}));
    EXPECT_EQ(f.preferences, tmp / ("rigview-" + std::to_string(getuid()))) << folder;
  }
  EXPECT_EQ(locate_program_folders(build_bin / "rigview", env_of({{"HOME", "/home/u"}})).preferences,
            "/home/u/.config/rigview");
}

// The program's own files are never written into a folder where someone else could plant a link:
// a world-writable ~/.config/rigview with tvrsc.ini pointing at ~/.bashrc leaves .bashrc alone.
TEST_F(ProgramFolderTest, OwnFilesAreNotWrittenIntoFoldersOthersCanWrite) {
  // Stands for ~/.bashrc: each case links its folder's tvrsc.ini to it.
  const fs::path victim = root_ / "bashrc";
  struct Case {
    fs::perms mode;
    uid_t owner;
    bool written;
  };
  const uid_t me = geteuid(), other = 4242;
  // Folders at 0700 and 0770 that we own are written. Folders at 0777, with or without the sticky
  // bit, are refused.
  std::vector<Case> cases = {
      {fs::perms::owner_all, me, true},
      {fs::perms::owner_all | fs::perms::group_all, me, true},  // a user-private group's folder
      {fs::perms::all, me, false},
      {fs::perms::all | fs::perms::sticky_bit, me, false},
  };
  // As root, a group-writable folder owned by uid 4242 is refused. One that only its owner may
  // write is still written.
  if (me == 0) {  // other users' folders need chown
    cases.push_back({fs::perms::owner_all | fs::perms::group_all, other, false});
    cases.push_back({fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, other, true});
  }
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << i);
    // The victim is reset on every case, so the check below sees only this case's write.
    std::ofstream(victim, std::ios::trunc) << "mine";
    const fs::path folder = make_folder("config-" + std::to_string(i++), c.mode);
    // A gid of -1 leaves the group unchanged. For a non-root user, chown to its own uid succeeds.
    ASSERT_EQ(chown(folder.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    fs::create_symlink(victim, folder / "tvrsc.ini");
    const WriteResult r = write_own_file(folder / "tvrsc.ini", "settings");
    EXPECT_EQ(r.ok(), c.written) << r.message();
    std::ifstream in(victim);
    // A permitted write follows the link, so the victim then holds "settings".
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.written ? "settings" : "mine");
    if (!c.written) {
      EXPECT_EQ(r.message(), "cannot write '" + (folder / "tvrsc.ini").string() +
                                 "': Its folder can be written by other users");
    }
  }
}

}  // namespace
}  // namespace rigview
