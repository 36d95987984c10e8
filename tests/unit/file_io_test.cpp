// write_file: atomic replacement of regular files, links followed, other files written in place, and
// every failure reported with the file and the reason. read_file: size cap, directories, FIFOs.
#include "util/file_read.h"
#include "util/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace rigview::test {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FileWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rigview-write-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

TEST_F(FileWrite, NewFileGetsTheUsualModeUnderTheUmask) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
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
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWrite, LinkToRegularFileIsFollowedAndKept) {
  fs::create_directories(dir_ / "real");
  std::ofstream(dir_ / "real" / "target") << "old";
  fs::create_symlink("real/target", dir_ / "link");          // relative to the link's folder
  fs::create_symlink(dir_ / "link", dir_ / "link-to-link");  // a chain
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
  std::thread reader([&] { received = read_all(fifo); });
  const WriteResult r = write_file(fifo, "through the pipe");
  reader.join();
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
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
  EXPECT_EQ(read_all(dir_ / "plain"), "x");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileWrite, ReadOnlyFolderIsPermissionDeniedAndTheOldFileStays) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  std::ofstream(dir_ / "report") << "old";
  ::chmod(dir_.c_str(), 0500);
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
