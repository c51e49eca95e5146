// servotune-cli stopped while it changes the servo: by a signal, by a reader that went away,
// by being killed; and two programs on one servo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/intel_hex.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"

namespace servotune::cli {
namespace {

using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;

constexpr std::uint16_t kFirmwareAddress = 0x1000;
constexpr std::size_t kFirmwareRecords = 200;
// Each report to the simulated adapter takes a millisecond: a signal sent at the progress line
// below lands in the middle of the update, well after its erase.
const std::vector<std::string> kSlowServo = {"--simulate", "type3",           "--sim-state",
                                             "servo",      "--sim-report-us", "1000"};
constexpr const char* kMidUpdate = "\n5%\n";

testing::ProcessResult runCli(const TemporaryFolder& folder, testing::ProcessRun run) {
  run.workingFolder = folder.path();
  return testing::runProcess(SERVOTUNE_CLI_PROGRAM, run);
}

testing::ProcessResult runArguments(const TemporaryFolder& folder,
                                    std::vector<std::string> arguments) {
  testing::ProcessRun run;
  run.arguments = std::move(arguments);
  return runCli(folder, run);
}

std::vector<std::string> slowServo(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kSlowServo.begin(), kSlowServo.end());
  return arguments;
}

// Packs a firmware of 200 records into fw.sfw; returns what the flash holds once it is written.
std::string packFirmware(const TemporaryFolder& folder) {
  std::string hex;
  std::string flash(0x10000, '\xFF');
  for (std::size_t record = 0; record < kFirmwareRecords; ++record) {
    std::vector<std::uint8_t> data(16);
    const std::size_t address = kFirmwareAddress + 16 * record;
    for (std::size_t i = 0; i < data.size(); ++i) {
      data[i] = static_cast<std::uint8_t>(record * 7 + i);
      flash[address + i] = static_cast<char>(data[i]);
    }
    hex += firmware::dataRecordLine(static_cast<std::uint16_t>(address), data) + "\n";
  }
  writeBytes(folder / "fw.hex", hex + firmware::endOfFileLine() + "\n");
  const auto packed = runArguments(
      folder, {"pack", "fw.hex", "--boot-id", "A50F", "--model", "ST-3015", "-o", "fw.sfw"});
  EXPECT_EQ(packed.exitCode, 0) << packed.err;
  return flash;
}

// A stop signal in the middle of an update is held until the update has ended; then the
// program ends as the signal would have. A reader that goes away costs the output, not the
// update.
TEST(CliInterruption, AnUpdateStoppedHalfwayIsFinishedFirst) {
  struct Case {
    const char* name;
    int signal;  // 0: the reader of stdout goes away instead
    bool errorsOnTerminal;
    const char* err;
  };
  const Case cases[] = {
      {"Ctrl-C", SIGINT, false, ""},
      {"SIGTERM", SIGTERM, false, ""},
      {"a closed terminal", SIGHUP, false, ""},
      {"a broken pipe", 0, false, "servotune-cli: the output could not be written in full"},
      {"Ctrl-C on a terminal", SIGINT, true, "the servo is being changed; servotune-cli finishes"},
  };
  TemporaryFolder folder;
  packFirmware(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ProcessRun run;
    run.arguments = slowServo({"flash", "fw.sfw", "--yes"});
    run.errorsOnTerminal = c.errorsOnTerminal;
    if (c.signal != 0) {
      run.interruptWhenOutputHas = kMidUpdate;
      run.interruptSignal = c.signal;
    } else {
      run.closeOutputWhenItHas = kMidUpdate;
    }

    const auto result = runCli(folder, run);

    EXPECT_EQ(result.signal, c.signal) << result.err;
    EXPECT_EQ(result.exitCode, c.signal != 0 ? -1 : 1) << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    if (c.signal != 0) {
      EXPECT_NE(result.out.find("99%\nSuccess Update!\n"), std::string::npos) << result.out;
    }
  }
}

}  // namespace
}  // namespace servotune::cli
