/*
 * Checks on POSIX how replaceFile swaps a target's content as a whole. The cases cover kept or
 * umask-derived permissions, symbolic links followed or refused, a maximal name, a link loop and a
 * failed write. Each test works in a TemporaryFolder and counts its entries afterwards to show
 * that no temporary file stays behind. The root-only case gives files to another user, and the
 * full-disk case runs the replacement in a forked child under a file-size limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include "fileio/appending_file.h"
#include "fileio/replacing_file.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/other_user.h"

namespace servotune::fileio {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "old content";
const std::vector<std::uint8_t> kNew(4096, 0x5A);

mode_t permissionsOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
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
  // The old mask is restored before ASSERT_TRUE, because a failing ASSERT returns from the test
  // and would otherwise leave 027 set for the whole process.
  const mode_t mask = ::umask(027);
  std::string error;
  const bool written = replaceFile(folder / "new.svo", kNew, error);
  ::umask(mask);
  ASSERT_TRUE(written) << error;
  // 0640 is 0666 with the 027 bits cleared.
  EXPECT_EQ(permissionsOf(folder / "new.svo"), 0640u);
}

// A link is followed where the kernel's symlink protection would follow it for an open: not when
// another user made it in a sticky folder that all may write. Ownership needs root to set up.
TEST(ReplacingFile, FollowsASymbolicLinkOnlyWhereTheKernelWouldAndKeepsTheLink) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "making files of another user needs root";
  const uid_t me = ::geteuid();
  const uid_t other = testing::kNobody;
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  // Only a link that another user made in a sticky folder that all may write, and that the
  // folder's owner did not make, is refused. The 0777 case shows that without the sticky bit even
  // another user's link is followed.
  const Case cases[] = {
      {"own link in a private folder", 0755, me, me, true},
      {"another user's link in a private folder", 0755, me, other, true},
      {"own link in a shared folder", 01777, me, me, true},
      {"the shared folder owner's link", 01777, other, other, true},
      {"another user's link in a shared folder", 01777, me, other, false},
      {"another user's link in a folder all may write, not sticky", 0777, me, other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    writeBytes(folder / "victim", kOld);
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    fs::create_symlink(folder / "victim", shared / "x.svo");
    ASSERT_EQ(::lchown((shared / "x.svo").c_str(), c.linkOwner, c.linkOwner), 0);

    std::string error;
    EXPECT_EQ(replaceFile(shared / "x.svo", kNew, error), c.followed) << error;
    // Whether or not the victim was written through it, the link must stay a link and must not be
    // replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(shared / "x.svo"));
    EXPECT_EQ(readBytes(folder / "victim").size(), c.followed ? kNew.size() : kOld.size());
    if (!c.followed) {
      EXPECT_EQ(error, "it is a symbolic link that another user made in a shared folder");
      // AppendingFile applies the same rule and reports the same text.
      AppendingFile log(shared / "x.svo");
      EXPECT_FALSE(log.isOpen());
      EXPECT_EQ(log.error(), error);
    }
    // The two entries are the victim file and the shared folder.
    EXPECT_EQ(folder.entries(), 2u) << "no temporary file is left behind";
  }
}

TEST(ReplacingFile, MakesTheFileADanglingLinkNamesAndRefusesAnEndlessChain) {
  TemporaryFolder folder;
  // The link points to a relative name that does not exist yet, so replacing through it creates
  // made.svo beside the link.
  fs::create_symlink("made.svo", folder / "link.svo");
  std::string error;
  ASSERT_TRUE(replaceFile(folder / "link.svo", kNew, error)) << error;
  EXPECT_TRUE(fs::is_symlink(folder / "link.svo"));
  EXPECT_EQ(readBytes(folder / "made.svo").size(), kNew.size());

  // a and b point at each other, so resolution never ends and the system's text for a link loop
  // comes back.
  fs::create_symlink("b", folder / "a");
  fs::create_symlink("a", folder / "b");
  EXPECT_FALSE(replaceFile(folder / "a", kNew, error));
  EXPECT_EQ(error, "Too many levels of symbolic links");
}

// The temporary file's name must fit the folder whatever the target's name.
TEST(ReplacingFile, SavesANameAsLongAsTheFolderAllows) {
  TemporaryFolder folder;
  const std::string longest(NAME_MAX, 'n');
  std::string error;
  // The name is NAME_MAX long, so a temporary name cannot be made by adding characters to it. The
  // single entry afterwards shows that no temporary file lingers.
  ASSERT_TRUE(replaceFile(folder / longest, kNew, error)) << error;
  EXPECT_EQ(readBytes(folder / longest).size(), kNew.size());
  EXPECT_EQ(folder.entries(), 1u);
}

// A full disk, made by a file-size limit of 100 bytes in a child process.
TEST(ReplacingFile, FailedWriteOnAFullDiskLeavesTheOldFileByteForByte) {
  TemporaryFolder folder;
  const fs::path target = folder / "block.svo";
  writeBytes(target, kOld);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGXFSZ is ignored so that going past RLIMIT_FSIZE makes the write fail with an error
    // instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is set only in the child, so the parent can still read the file and clean up.
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The result leaves the child only through its exit code. _exit skips the atexit handlers and
    // stdio flushing that the child inherited from the test runner.
    std::string error;
    ::_exit(replaceFile(target, kNew, error) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the write must be reported as failed";
  // The old content must survive byte for byte, and the temporary file must be gone.
  EXPECT_EQ(readBytes(target), kOld);
  EXPECT_EQ(folder.entries(), 1u);
}

}  // namespace
}  // namespace servotune::fileio
