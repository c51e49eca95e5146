#include "fileio/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/fileio/temporary_folder.h"

namespace servotune::fileio {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "old content";
const std::vector<std::uint8_t> kNew(4096, 0x5A);

mode_t permissionsOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(ReplacingFile, ReplacesTheTargetWholeAndKeepsItsPermissions) {
  TemporaryFolder folder;
  const fs::path target = folder / "block.svo";
  writeBytes(target, kOld);
  ::chmod(target.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(replaceFile(target, kNew, error)) << error;
  EXPECT_EQ(readBytes(target), std::string(kNew.begin(), kNew.end()));
  EXPECT_EQ(permissionsOf(target), 0640u);
  EXPECT_EQ(folder.entries(), 1u) << "no temporary file is left behind";
}

TEST(ReplacingFile, NewFileGetsThePermissionsOfTheUmask) {
  TemporaryFolder folder;
  const mode_t mask = ::umask(027);
  std::string error;
  const bool written = replaceFile(folder / "new.svo", kNew, error);
  ::umask(mask);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(permissionsOf(folder / "new.svo"), 0640u);
}

TEST(ReplacingFile, FollowsASymbolicLinkAndKeepsTheLink) {
  TemporaryFolder folder;
  writeBytes(folder / "real.svo", kOld);
  fs::create_symlink(folder / "real.svo", folder / "link.svo");
  std::string error;
  ASSERT_TRUE(replaceFile(folder / "link.svo", kNew, error)) << error;
  EXPECT_TRUE(fs::is_symlink(folder / "link.svo"));
  EXPECT_EQ(readBytes(folder / "real.svo").size(), kNew.size());
}

TEST(ReplacingFile, UncommittedWriteLeavesTheTargetAndNoTemporaryFile) {
  TemporaryFolder folder;
  const fs::path target = folder / "block.svo";
  writeBytes(target, kOld);
  {
    ReplacingFile file(target);
    ASSERT_TRUE(file.write(kNew));
  }
  EXPECT_EQ(readBytes(target), kOld);
  EXPECT_EQ(folder.entries(), 1u);
}

// A target that cannot be replaced: each case must leave what was there and no stray file.
struct RefusedTarget {
  const char* name;
  fs::path (*prepare)(const TemporaryFolder& folder);
};

const RefusedTarget kRefusedTargets[] = {
    {"folder",
     [](const TemporaryFolder& folder) {
       fs::create_directory(folder / "target");
       return folder / "target";
     }},
    {"fifo",
     [](const TemporaryFolder& folder) {
       ::mkfifo((folder / "target").c_str(), 0600);
       return folder / "target";
     }},
    {"missing folder", [](const TemporaryFolder& folder) { return folder / "absent" / "x.svo"; }},
};

TEST(ReplacingFile, RefusesTargetsItCannotReplace) {
  for (const RefusedTarget& refused : kRefusedTargets) {
    SCOPED_TRACE(refused.name);
    TemporaryFolder folder;
    const fs::path target = refused.prepare(folder);
    const std::size_t before = folder.entries();
    std::string error;
    EXPECT_FALSE(replaceFile(target, kNew, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.entries(), before);
  }
}

// A full disk, made by a file-size limit of 100 bytes in a child process.
TEST(ReplacingFile, FailedWriteOnAFullDiskLeavesTheOldFileByteForByte) {
  TemporaryFolder folder;
  const fs::path target = folder / "block.svo";
  writeBytes(target, kOld);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    ::_exit(replaceFile(target, kNew, error) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the write must be reported as failed";
  EXPECT_EQ(readBytes(target), kOld);
  EXPECT_EQ(folder.entries(), 1u);
}

}  // namespace
}  // namespace servotune::fileio
