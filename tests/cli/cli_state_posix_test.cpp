// The simulator's state folder and other users, as root sets them up: Linux's owners.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/cli/cli_runs.h"
#include "tests/support/other_user.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;
using testing::kDaemon;
using testing::kNobody;

constexpr int kCannotRun = 127;

// Run as nobody: a folder of another user is refused, and so is a link that another user
// planted in a folder everyone may write to, whatever it points to.
TEST(CliState, AnotherUsersFolderOrLinkIsNeverUsed) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can act as other users";
  TemporaryFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  fs::create_directory(folder / "theirs");
  ::chown((folder / "theirs").c_str(), kDaemon, kDaemon);
  fs::create_directory(folder / "mine");
  ::chown((folder / "mine").c_str(), kNobody, kNobody);
  fs::create_directory(folder / "shared");
  ::chmod((folder / "shared").c_str(), 01777);
  writeBytes(folder / "precious", "nobody's own");
  ::chown((folder / "precious").c_str(), kNobody, kNobody);
  fs::create_symlink(folder / "precious", folder / "shared" / "params.bin");
  ::lchown((folder / "shared" / "params.bin").c_str(), kDaemon, kDaemon);
  struct Case {
    const char* folder;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"theirs", 1,
       "The simulator state folder theirs belongs to another user; use a folder of your own.\n"},
      {"shared", 1,
       "Cannot read the simulator state shared/params.bin: it is a symbolic link, which is not "
       "followed\n"},
      {"mine", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    testing::ProcessRun run;
    run.arguments = testing::asNobody(SERVOTUNE_CLI_PROGRAM);
    run.arguments.insert(run.arguments.end(),
                         {"--simulate", "type3", "--sim-state", c.folder, "info"});
    run.workingFolder = folder.path();
    const auto result = testing::runProcess(testing::kSetpriv, run);
    if (result.exitCode == kCannotRun)
      GTEST_SKIP() << "nobody may not run the program where it was built";

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(readBytes(folder / "precious"), "nobody's own");
  EXPECT_TRUE(fs::exists(folder / "mine" / "flash.bin"));
}

}  // namespace
}  // namespace servotune::cli
