// write_file: atomic replacement of regular files, links followed, other files written in place, and
// every failure reported with the file and the reason. read_file: size cap, directories, FIFOs.
#include "util/file_read.h"
#include "util/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <thread>

namespace rigview::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. On a FIFO it waits until the writer closes its end.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FileWrite : public ::testing::Test {
 protected:
  // The folder name holds the process id, so separate runs of the suite do not share it. It is
  // removed first in case an earlier run left it behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rigview-write-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Uses lstat, so a link reports its own mode, not its target's.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

TEST_F(FileWrite, NewFileGetsTheUsualModeUnderTheUmask) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    // The old umask is put back right after the write, before any ASSERT can return early. For
    // example, mask 022 must give 0666 & ~022 = 0644.
    const mode_t old = ::umask(mask);
    const fs::path file = dir_ / ("new-" + std::to_string(mask));
    const WriteResult r = write_file(file, "abc");
    ::umask(old);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(read_all(file), "abc");
    EXPECT_EQ(mode_of(file) & 07777, 0666 & ~mask) << "umask " << mask;
  }
}

TEST_F(FileWrite, ReplacedFileKeepsItsModeAndNoTemporaryIsLeft) {
  const fs::path file = dir_ / "report";
  std::ofstream(file) << "old content that is longer";
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(write_file(file, "new").ok());
  EXPECT_EQ(read_all(file), "new");
  EXPECT_EQ(mode_of(file) & 07777, 0640u);
  // Exactly one entry, so the temporary used for the replacement is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWrite, LinkToRegularFileIsFollowedAndKept) {
  fs::create_directories(dir_ / "real");
  std::ofstream(dir_ / "real" / "target") << "old";
  fs::create_symlink("real/target", dir_ / "link");          // relative to the link's folder
  fs::create_symlink(dir_ / "link", dir_ / "link-to-link");  // a chain
  // Written through a chain of two links: both stay links and only the final target changes.
  ASSERT_TRUE(write_file(dir_ / "link-to-link", "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link-to-link"));
  EXPECT_EQ(read_all(dir_ / "real" / "target"), "new");

  // A dangling link makes its target, as the shell's redirection does.
  fs::create_symlink("made-by-write", dir_ / "dangling");
  ASSERT_TRUE(write_file(dir_ / "dangling", "x").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_EQ(read_all(dir_ / "made-by-write"), "x");
}

TEST_F(FileWrite, DevicesAndLinksToThemAreWrittenInPlace) {
  fs::create_symlink("/dev/null", dir_ / "null");
  // The write through the link must not replace it, and /dev/null must stay a character device.
  ASSERT_TRUE(write_file(dir_ / "null", "discarded").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "null"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  ASSERT_TRUE(write_file("/dev/null", "discarded").ok());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileWrite, FifoIsWrittenInPlace) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // The reader opens the FIFO for reading, so write_file's open can complete. read_all returns
  // once write_file closes its end.
  std::thread reader([&] { received = read_all(fifo); });
  const WriteResult r = write_file(fifo, "through the pipe");
  reader.join();
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// The kernel's protected_symlinks rule, whatever the system's setting: in a sticky folder everyone may
// write, a link of another user is not followed unless that user owns the folder.
TEST_F(FileWrite, LinksInStickySharedFoldersFollowTheKernelsRule) {
  if (::geteuid() != 0) GTEST_SKIP() << "other users' links and folders are made with chown";
  // Any uids other than the caller's will do; as root, chown accepts them without matching
  // accounts.
  const uid_t me = ::geteuid(), other = 4242, third = 4343;
  struct Case {
    mode_t folder_mode;
    uid_t folder_owner, link_owner;
    bool followed;
  };
  const Case cases[] = {
      {01777, me, other, false},                              // /tmp and another user's link
      {01777, other, third, false}, {01777, me, me, true},    // my own link
      {01777, other, other, true},                            // the folder's owner's link
      {01777, other, me, true},     {0777, me, other, true},  // not sticky: the rule does not apply
      {01775, me, other, true},                               // not world-writable
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << i);
    const fs::path folder = dir_ / ("shared-" + std::to_string(i));
    // i is incremented only after both names use it, so folder and target carry the same number.
    const fs::path target = dir_ / ("target-" + std::to_string(i++));
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
    std::ofstream(target) << "old";
    fs::create_symlink(target, folder / "report");
    // lchown gives the link itself, not its target, the case's owner.
    ASSERT_EQ(::lchown((folder / "report").c_str(), c.link_owner, static_cast<gid_t>(-1)), 0);
    const WriteResult r = write_file(folder / "report", "new");
    EXPECT_TRUE(fs::is_symlink(folder / "report"));
    EXPECT_EQ(read_all(target), c.followed ? "new" : "old");
    // After either outcome the folder holds only the link, so a refused write leaves no temporary
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    if (c.followed) {
      EXPECT_TRUE(r.ok()) << r.message();
    } else {
      EXPECT_EQ(r.message(), "cannot write '" + (folder / "report").string() + "': Permission denied");
    }
  }
}

TEST_F(FileWrite, LongestNamesGetTemporaryNamesWithinNameMax) {
  // 255 is the longest name Linux file systems usually allow. The second write replaces an
  // existing file, so the temporary name it uses must fit too.
  for (const std::size_t length : {250u, 255u}) {
    const fs::path file = dir_ / std::string(length, 'n');
    for (const char* content : {"first", "second"}) {
      const WriteResult r = write_file(file, content);
      ASSERT_TRUE(r.ok()) << r.message();
      EXPECT_EQ(read_all(file), content);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    fs::remove(file);
  }
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N are the descriptors the program holds: a pipe works, and a
// file the shell opened for appending is appended to, not replaced.
TEST_F(FileWrite, DescriptorNamesAreTheOpenDescriptors) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const fs::path appended = dir_ / "log";
  std::ofstream(appended) << "before ";
  // Opened for appending, so a write through this descriptor's name must add to the file, not
  // replace it.
  const int log = ::open(appended.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(log, 0);
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    // Each of the two descriptor folders writes "piped " once, so the pipe receives it twice.
    const WriteResult r = write_file(folder + std::to_string(pipe_ends[1]), "piped ");
    EXPECT_TRUE(r.ok()) << r.message();
    EXPECT_TRUE(write_file(folder + std::to_string(log), "after ").ok());
  }
  ::close(pipe_ends[1]);
  ::close(log);
  std::string received(64, '\0');
  // A single read of up to 64 bytes is enough, since both writes are already buffered and the
  // write end is closed. A failed read (-1) is clamped to an empty string.
  received.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(pipe_ends[0], received.data(), 64))));
  ::close(pipe_ends[0]);
  EXPECT_EQ(received, "piped piped ");
  // "before " plus one "after " for each descriptor folder.
  EXPECT_EQ(read_all(appended), "before after after ");
}

TEST_F(FileWrite, StagedWriteChangesNothingUntilCommitted) {
  std::ofstream(dir_ / "report") << "old";
  {
    // Destroyed without commit: the file keeps its content, and the count below shows that no
    // staged copy is left.
    StagedWrite abandoned(dir_ / "report", "never");
    EXPECT_TRUE(abandoned.staged().ok());
    EXPECT_EQ(read_all(dir_ / "report"), "old");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  StagedWrite staged(dir_ / "report", "new");
  EXPECT_EQ(read_all(dir_ / "report"), "old");
  EXPECT_TRUE(staged.commit().ok());
  EXPECT_EQ(read_all(dir_ / "report"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWrite, FailuresNameTheFileAndTheReason) {
  std::ofstream(dir_ / "plain") << "x";
  fs::create_directories(dir_ / "folder");
  fs::create_symlink("loop", dir_ / "loop");
  struct Case {
    fs::path path;
    std::errc error;
    const char* reason;
  };
  // /dev/full fails on write. A trailing slash names a folder, so "missing/" is reported as a
  // directory even though it does not exist.
  const Case cases[] = {
      {"/dev/full", std::errc::no_space_on_device, "No space left on device"},
      {dir_ / "folder", std::errc::is_a_directory, "Is a directory"},
      {dir_ / "folder/", std::errc::is_a_directory, "Is a directory"},
      {dir_ / "missing/", std::errc::is_a_directory, "Is a directory"},
      {dir_ / "missing" / "report", std::errc::no_such_file_or_directory, "No such file or directory"},
      {dir_ / "plain" / "report", std::errc::not_a_directory, "Not a directory"},
      {dir_ / "loop", std::errc::too_many_symbolic_link_levels, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    const WriteResult r = write_file(c.path, "content");
    EXPECT_EQ(r.error(), c.error) << c.path;
    EXPECT_EQ(r.message(), "cannot write '" + c.path.string() + "': " + c.reason);
  }
  // The failed write to plain/report leaves plain untouched.
  EXPECT_EQ(read_all(dir_ / "plain"), "x");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileWrite, ReadOnlyFolderIsPermissionDeniedAndTheOldFileStays) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  std::ofstream(dir_ / "report") << "old";
  ::chmod(dir_.c_str(), 0500);
  // The folder's rights are put back to 0700 before the asserts, so TearDown can still remove it.
  const WriteResult r = write_file(dir_ / "report", "new");
  ::chmod(dir_.c_str(), 0700);
  EXPECT_EQ(r.message(), "cannot write '" + (dir_ / "report").string() + "': Permission denied");
  EXPECT_EQ(read_all(dir_ / "report"), "old");
}

TEST_F(FileWrite, ReadFileCapsSizeAndRefusesWhatIsNotARegularFile) {
  std::ofstream(dir_ / "eight") << "12345678";
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::size_t cap;
    ReadKind kind;
    std::string reason;  // empty: read whole
  };
  // A cap of 8 just fits the eight bytes, while a cap of 7 fails. /dev/zero never ends, so the cap
  // stops it.
  const Case cases[] = {
      {dir_ / "eight", 8, ReadKind::RegularOnly, ""},
      {dir_ / "eight", 7, ReadKind::Any, "File too large"},
      {"/dev/zero", 1000, ReadKind::Any, "File too large"},  // a device without end stops at the cap
      {"/dev/null", 1000, ReadKind::RegularOnly, "Not a regular file"},
      {dir_ / "fifo", 1000, ReadKind::RegularOnly, "Not a regular file"},  // without waiting for a writer
      {dir_, 1000, ReadKind::Any, "Is a directory"},
      {dir_ / "missing", 1000, ReadKind::Any, "No such file or directory"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so the test sees read_file replace the content on success and empty it on
    // failure.
    std::string content = "left over";
    const std::error_code ec = read_file(c.path, content, c.cap, c.kind);
    if (c.reason.empty()) {
      EXPECT_FALSE(ec) << c.path << ": " << ec.message();
      EXPECT_EQ(content, "12345678");
    } else {
      EXPECT_EQ(read_failure(c.path, ec), "cannot read '" + c.path.string() + "': " + c.reason);
      EXPECT_EQ(content, "");
    }
  }
}

}  // namespace
}  // namespace rigview::test
