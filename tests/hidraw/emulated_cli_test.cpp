// servotune-cli as a process on the real device path: run through scripts/with-emulated-adapter,
// each command prints and ends as it does with --simulate, and leaves the servo as it leaves the
// simulated one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "core/settings.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"
#include "tests/support/update_package.h"

namespace servotune::emulation {
namespace {

using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;
using Words = std::vector<std::string>;

constexpr std::size_t kFirmwareRecords = 64;

// A user's shell: not this test's preload, nor its bed. The script finds this build's helper
// through SERVOTUNE_BUILD_DIR, which ctest sets.
testing::ProcessResult runProgram(const std::filesystem::path& folder, const std::string& program,
                                  Words arguments) {
  testing::ProcessRun run;
  run.arguments = std::move(arguments);
  run.workingFolder = folder;
  run.unsetVariables = {"LD_PRELOAD", "UMOCKDEV_DIR"};
  return testing::runProcess(program, run);
}

Words joined(Words first, const Words& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The command line with --simulate in one folder and through the emulated adapter in another,
// each keeping its servo in servo/ there.
struct TwoRuns {
  explicit TwoRuns(std::string family) : family(std::move(family)) {}

  // Runs the command both ways, side by side, with these simulator options, and expects the same
  // exit status and output.
  testing::ProcessResult expectSame(const Words& command, const Words& options = {}) {
    const Words simulator = joined({"--family", family, "--sim-state", "servo"}, options);
    auto simulatedRun = std::async(std::launch::async, [&] {
      Words arguments = joined(simulator, command);
      arguments.front() = "--simulate";
      return runProgram(simulatedFolder.path(), SERVOTUNE_CLI_PROGRAM, arguments);
    });
    const auto emulated = runProgram(emulatedFolder.path(), SERVOTUNE_EMULATION_SCRIPT,
                                     joined(joined(simulator, {SERVOTUNE_CLI_PROGRAM}), command));
    const auto simulated = simulatedRun.get();
    EXPECT_EQ(emulated.exitCode, simulated.exitCode) << emulated.err;
    EXPECT_EQ(emulated.out, simulated.out);
    EXPECT_EQ(emulated.err, simulated.err);
    return emulated;
  }
  void expectSameFile(const std::string& name) {
    EXPECT_EQ(readBytes(emulatedFolder / name), readBytes(simulatedFolder / name)) << name;
  }
  void writeToBoth(const std::string& name, const std::string& bytes) {
    writeBytes(simulatedFolder / name, bytes);
    writeBytes(emulatedFolder / name, bytes);
  }

  std::string family;
  TemporaryFolder simulatedFolder;
  TemporaryFolder emulatedFolder;
};

TEST(EmulatedCli, ParameterCommandsAsWithTheSimulator) {
  TwoRuns runs("type3");
  const Words steps[] = {
      {"info"},
      {"read", "-o", "p.svo"},
      {"set", "p.svo", "--family", "type3", "travel=120", "inversion=true"},
      {"write", "--verify", "p.svo"},
      {"export-image", "s.svc"},
      {"import-image", "--verify", "s.svc"},
  };
  for (const Words& step : steps) {
    SCOPED_TRACE(step.front());
    EXPECT_EQ(runs.expectSame(step).exitCode, 0);
  }
  runs.expectSameFile("p.svo");
  runs.expectSameFile("s.svc");
  runs.expectSameFile("servo/params.bin");
}

TEST(EmulatedCli, AFirmwareUpdateAsWithTheSimulator) {
  TwoRuns runs("type3");
  const testing::UpdatePackage firmware(kFirmwareRecords, core::Settings{}.packageKey);
  runs.writeToBoth("fw.sfw", readBytes(firmware.path()));
  // The erase outlasts an ordinary reply's time-out, as a real boot loader's may.
  EXPECT_EQ(runs.expectSame({"flash", "fw.sfw", "--yes"}, {"--sim-erase-ms", "1100"}).exitCode, 0);
  const std::string flash = readBytes(runs.emulatedFolder / "servo/flash.bin");
  EXPECT_TRUE(std::ranges::equal(flash, firmware.flash(), [](char byte, std::uint8_t expected) {
    return static_cast<std::uint8_t>(byte) == expected;
  })) << "the flash holds the package's records, erased everywhere else";
  EXPECT_EQ(runs.expectSame({"info"}).exitCode, 0) << "the servo runs its new firmware";
}

TEST(EmulatedCli, InfoOnEveryFamilyAsWithTheSimulator) {
  const struct {
    const char* family;
    int exitCode;
  } cases[] = {{"type4", 0}, {"legacy", 0}, {"type2", 1}, {"none", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    TwoRuns runs(c.family);
    EXPECT_EQ(runs.expectSame({"info"}).exitCode, c.exitCode);
  }
}

TEST(EmulatedCli, ListsBothAdaptersAndUsesTheOneChosen) {
  TemporaryFolder folder;
  const Words twoAdapters = {"--second-adapter", "type4", SERVOTUNE_CLI_PROGRAM};
  const auto listed =
      runProgram(folder.path(), SERVOTUNE_EMULATION_SCRIPT, joined(twoAdapters, {"list"}));
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "/dev/hidraw0\tUSB Servo Programmer V1.2\tEMU0001\n"
            "/dev/hidraw1\tUSB Servo Programmer V1.2\tEMU0002\n");

  const auto simulated = runProgram(
      folder.path(), SERVOTUNE_CLI_PROGRAM,
      {"--simulate", "type3", "--sim-second-adapter", "type4", "--adapter", "SIM0002", "info"});
  for (const char* choice : {"EMU0002", "/dev/hidraw1"}) {
    SCOPED_TRACE(choice);
    const auto chosen = runProgram(folder.path(), SERVOTUNE_EMULATION_SCRIPT,
                                   joined(twoAdapters, {"--adapter", choice, "info"}));
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.out, simulated.out);
  }
}

}  // namespace
}  // namespace servotune::emulation
