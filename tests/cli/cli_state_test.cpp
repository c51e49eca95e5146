// The simulator's state folder as programs share it: two programs on one servo, two adapters.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "tests/cli/cli_runs.h"
#include "tests/support/update_package.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;

// A type-3 parameter file that differs from the factory's in its travel.
void makeProfile(const TemporaryFolder& folder) {
  // Reads the simulated type-3 servo's parameters into p.svo and then sets travel to 120 in that
  // file, so p.svo no longer matches what a fresh servo holds.
  ASSERT_EQ(runArguments(folder, {"--simulate", "type3", "read", "-o", "p.svo"}).exitCode, 0);
  ASSERT_EQ(runArguments(folder, {"set", "p.svo", "--family", "type3", "travel=120"}).exitCode, 0);
}

// A write on the servo that an update is programming is refused while the update runs, so that
// neither undoes the other's work.
TEST(CliState, ASecondProgramOnTheSameServoIsRefusedAtOnce) {
  TemporaryFolder folder;
  makeProfile(folder);
  // The package is built with the default settings' package key, so the flash command accepts it
  // and the first program is expected to exit 0.
  const testing::UpdatePackage firmware(1, core::Settings{}.packageKey);
  const std::string package = firmware.path().string();
  testing::ProcessRun update;
  // The --sim-report-us value is meant to keep the update running long enough for the second
  // program to start while it still holds the state folder.
  update.arguments = {"--simulate", "type3", "--sim-state", "servo", "--sim-report-us",
                      "100000",     "flash", package,       "--yes"};
  testing::ProcessResult second;
  bool updateRanOn = false;
  // The action runs only once the update's output shows the boot version, that is, once the update
  // is under way on the shared servo.
  update.actWhenOutputHas = "Boot Version:";
  update.action = [&](testing::ProcessId first) {
    second = runArguments(
        folder, {"--simulate", "type3", "--sim-state", "servo", "write", "--verify", "p.svo"});
    // The check comes after the second program has returned; if the update had already ended by
    // then, the refusal would not show that the refusal came at once.
    updateRanOn = testing::stillRunning(first);
  };

  const auto first = runCli(folder, update);

  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, "The simulator state folder servo is in use by another program.\n");
  EXPECT_TRUE(updateRanOn) << "the second program did not wait for the first";
  // The refused write left params.bin different from the travel=120 profile.
  EXPECT_NE(readBytes(folder / "servo" / "params.bin"), readBytes(folder / "p.svo"));
}

TEST(CliState, EachAdapterKeepsItsServoInItsOwnFolder) {
  TemporaryFolder folder;
  makeProfile(folder);
  // These options choose the second simulated adapter; the checks below show that it keeps its
  // servo in the adapter2 subfolder of the state folder.
  const std::vector<std::string> second = {"--simulate",  "type3",     "--sim-second-adapter",
                                           "type3",       "--adapter", "sim:adapter2",
                                           "--sim-state", "servo"};
  auto write = second;
  write.insert(write.end(), {"write", "p.svo"});
  ASSERT_EQ(runArguments(folder, write).exitCode, 0);

  // A servo in a new folder supplies the parameters a fresh servo holds, to compare against.
  ASSERT_EQ(runArguments(folder, {"--simulate", "type3", "--sim-state", "fresh", "info"}).exitCode,
            0);
  // Writing through the second adapter left the first adapter's servo as a fresh one.
  EXPECT_EQ(readBytes(folder / "servo" / "params.bin"), readBytes(folder / "fresh" / "params.bin"));
  EXPECT_NE(readBytes(folder / "servo" / "adapter2" / "params.bin"),
            readBytes(folder / "fresh" / "params.bin"));
  auto read = second;
  read.insert(read.end(), {"read", "--json"});
  const auto readBack = runArguments(folder, read);
  // A new program reads through the second adapter again and finds the travel written earlier, so
  // that folder kept it.
  EXPECT_NE(readBack.out.find("\"travel\":120"), std::string::npos) << readBack.out;
}

}  // namespace
}  // namespace servotune::cli
