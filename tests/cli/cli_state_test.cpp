// The simulator's state folder as programs share it: two programs on one servo, two adapters,
// other users.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "tests/cli/cli_runs.h"
#include "tests/support/other_user.h"
#include "tests/support/update_package.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;
using testing::kDaemon;
using testing::kNobody;

constexpr int kCannotRun = 127;

// A type-3 parameter file that differs from the factory's in its travel.
void makeProfile(const TemporaryFolder& folder) {
  ASSERT_EQ(runArguments(folder, {"--simulate", "type3", "read", "-o", "p.svo"}).exitCode, 0);
  ASSERT_EQ(runArguments(folder, {"set", "p.svo", "--family", "type3", "travel=120"}).exitCode, 0);
}

// A write on the servo that an update is programming is refused while the update runs, so that
// neither undoes the other's work.
TEST(CliState, ASecondProgramOnTheSameServoIsRefusedAtOnce) {
  TemporaryFolder folder;
  makeProfile(folder);
  const testing::UpdatePackage firmware(1, core::Settings{}.packageKey);
  const std::string package = firmware.path().string();
  testing::ProcessRun update;
  update.arguments = {"--simulate", "type3", "--sim-state", "servo", "--sim-report-us",
                      "100000",     "flash", package,       "--yes"};
  testing::ProcessResult second;
  bool updateRanOn = false;
  update.actWhenOutputHas = "Boot Version:";
  update.action = [&](pid_t first) {
    second = runArguments(
        folder, {"--simulate", "type3", "--sim-state", "servo", "write", "--verify", "p.svo"});
    updateRanOn = stillRunning(first);
  };

  const auto first = runCli(folder, update);

  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, "The simulator state folder servo is in use by another program.\n");
  EXPECT_TRUE(updateRanOn) << "the second program did not wait for the first";
  EXPECT_NE(readBytes(folder / "servo" / "params.bin"), readBytes(folder / "p.svo"));
}

TEST(CliState, EachAdapterKeepsItsServoInItsOwnFolder) {
  TemporaryFolder folder;
  makeProfile(folder);
  const std::vector<std::string> second = {"--simulate",  "type3",     "--sim-second-adapter",
                                           "type3",       "--adapter", "sim:adapter2",
                                           "--sim-state", "servo"};
  auto write = second;
  write.insert(write.end(), {"write", "p.svo"});
  ASSERT_EQ(runArguments(folder, write).exitCode, 0);

  ASSERT_EQ(runArguments(folder, {"--simulate", "type3", "--sim-state", "fresh", "info"}).exitCode,
            0);
  EXPECT_EQ(readBytes(folder / "servo" / "params.bin"), readBytes(folder / "fresh" / "params.bin"));
  EXPECT_NE(readBytes(folder / "servo" / "adapter2" / "params.bin"),
            readBytes(folder / "fresh" / "params.bin"));
  auto read = second;
  read.insert(read.end(), {"read", "--json"});
  const auto readBack = runArguments(folder, read);
  EXPECT_NE(readBack.out.find("\"travel\":120"), std::string::npos) << readBack.out;
}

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
