// servotune-cli stopped while it changes the servo: by a signal, by a reader that went away,
// by being killed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

constexpr std::size_t kFirmwareRecords = 200;
// Each report to the simulated adapter takes a millisecond: a signal sent at the progress line
// below lands in the middle of the update, well after its erase.
const std::vector<std::string> kSlowServo = {"--simulate", "type3",           "--sim-state",
                                             "servo",      "--sim-report-us", "1000"};
constexpr const char* kMidUpdate = "\n5%\n";

std::vector<std::string> slowServo(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kSlowServo.begin(), kSlowServo.end());
  return arguments;
}

// A firmware of 200 records, and what the flash holds once it is written.
struct Firmware {
  testing::UpdatePackage package{kFirmwareRecords, core::Settings{}.packageKey};
  std::string programmed{package.flash().begin(), package.flash().end()};
  std::vector<std::string> flash() const { return {"flash", package.path().string(), "--yes"}; }
};

struct StopCase {
  const char* name;
  int signal;  // 0: the reader of stdout goes away instead
  bool errorsOnTerminal;
  const char* err;
};

void expectUpdateFinishedFirst(const StopCase& c, const TemporaryFolder& folder,
                               const Firmware& firmware) {
  SCOPED_TRACE(c.name);
  fs::remove_all(folder / "servo");
  testing::ProcessRun run;
  run.arguments = slowServo(firmware.flash());
  run.errorsOnTerminal = c.errorsOnTerminal;
  if (c.signal != 0) {
    run.interruptWhenOutputHas = kMidUpdate;
    run.interruptSignal = c.signal;
  } else {
    run.closeOutputWhenItHas = kMidUpdate;
  }

  const auto result = runCli(folder, run);

  if (c.signal != 0) {
    EXPECT_TRUE(testing::endedBy(result, c.signal)) << result.exitCode << result.err;
    EXPECT_NE(result.out.find("99%\nSuccess Update!\n"), std::string::npos) << result.out;
  } else {
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1) << result.err;
  }
  EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(folder / "servo" / "flash.bin"), firmware.programmed);
  EXPECT_FALSE(fs::exists(folder / "servo" / "firmware-gone"));
}

// A stop signal in the middle of an update is held until the update has ended; then the
// program ends as the signal would have. A reader that goes away costs the output, not the
// update.
TEST(CliInterruption, AnUpdateStoppedHalfwayIsFinishedFirst) {
  const StopCase cases[] = {
      {"Ctrl-C", testing::kCtrlC, false, ""},
      {"the quit key", testing::kQuitKey, false, ""},
      {"a closed terminal", testing::kTerminalClosed, false, ""},
      {"a broken pipe", 0, false, "servotune-cli: the output could not be written in full"},
  };
  TemporaryFolder folder;
  const Firmware firmware;
  for (const StopCase& c : cases)
    expectUpdateFinishedFirst(c, folder, firmware);
}

// On a terminal, a first Ctrl-C or Ctrl-\ says that the change is finished first.
TEST(CliInterruption, AnUpdateStoppedHalfwayByATerminateSignalOrOnATerminalIsFinishedFirst) {
  const StopCase cases[] = {
      {"SIGTERM", SIGTERM, false, ""},
      {"Ctrl-C on a terminal", testing::kCtrlC, true,
       "the servo is being changed; servotune-cli finishes"},
      {"Ctrl-\\ on a terminal", testing::kQuitKey, true,
       "the servo is being changed; servotune-cli finishes"},
  };
  TemporaryFolder folder;
  const Firmware firmware;
  for (const StopCase& c : cases)
    expectUpdateFinishedFirst(c, folder, firmware);
}

// Outside a change, a stop signal ends the program at once, as it ends any other.
TEST(CliInterruption, CtrlCOutsideAChangeEndsTheProgramAtOnce) {
  TemporaryFolder folder;
  testing::ProcessRun run;
  run.arguments = {"--simulate", "type3", "--sim-report-us", "100000", "info"};
  run.interruptWhenOutputHas = "Adapter plug-in!";

  const auto result = runCli(folder, run);

  EXPECT_TRUE(testing::endedBy(result, testing::kCtrlC)) << result.exitCode << result.err;
  EXPECT_EQ(result.out.find("Servo Name:"), std::string::npos) << result.out;
}

// A reader that left before anything was printed costs each command its output, not its work:
// the command does what it was asked, then exits 1 and says the output was lost.
TEST(CliInterruption, AReaderThatLeftCostsTheOutputNotTheWork) {
  TemporaryFolder folder;
  const Firmware firmware;
  const std::vector<std::string> servo = {"--simulate", "type3", "--sim-state", "servo"};
  const auto withServo = [&servo](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), servo.begin(), servo.end());
    return arguments;
  };
  ASSERT_EQ(runArguments(folder, withServo({"read", "-o", "p.svo"})).exitCode, 0);
  ASSERT_EQ(
      runArguments(folder, {"set", "p.svo", "--family", "type3", "travel=120", "-o", "new.svo"})
          .exitCode,
      0);
  const std::string factoryBlock = readBytes(folder / "servo" / "params.bin");
  struct Case {
    std::vector<std::string> arguments;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {{"info"}, [] { return true; }},
      {{"read", "-o", "read.svo"},
       [&] { return readBytes(folder / "read.svo") == readBytes(folder / "p.svo"); }},
      {{"write", "new.svo"},
       [&] { return readBytes(folder / "servo" / "params.bin") != factoryBlock; }},
      {firmware.flash(),
       [&] { return readBytes(folder / "servo" / "flash.bin") == firmware.programmed; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    testing::ProcessRun run;
    run.arguments = withServo(c.arguments);
    run.outputReaderGone = true;

    const auto result = runCli(folder, run);

    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("servotune-cli: the output could not be written in full"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(c.done());
  }
}

// Killed after the erase, the update leaves a servo without firmware, as a real one would be:
// it answers no identification, and another update brings it back.
TEST(CliInterruption, AServoLeftWithoutFirmwareByAKilledUpdateIsBroughtBackByAnother) {
  TemporaryFolder folder;
  const Firmware firmware;
  testing::ProcessRun killed;
  killed.arguments = slowServo(firmware.flash());
  killed.interruptWhenOutputHas = kMidUpdate;
  killed.interruptSignal = testing::kKill;

  EXPECT_TRUE(testing::endedBy(runCli(folder, killed), testing::kKill));

  const std::string halfway = readBytes(folder / "servo" / "flash.bin");
  ASSERT_EQ(halfway.size(), firmware.programmed.size());
  EXPECT_NE(halfway, firmware.programmed);
  for (std::size_t at = 0; at < halfway.size(); ++at) {
    ASSERT_TRUE(halfway[at] == firmware.programmed[at] || halfway[at] == '\xFF')
        << "erased, then written record by record, at " << at;
  }
  EXPECT_TRUE(fs::exists(folder / "servo" / "firmware-gone"));

  const auto lost = runArguments(folder, slowServo({"info"}));
  EXPECT_EQ(lost.exitCode, 1);
  EXPECT_NE(lost.err.find("No servo identified in the adapter."), std::string::npos) << lost.err;

  const auto recovered = runArguments(folder, slowServo(firmware.flash()));
  EXPECT_EQ(recovered.exitCode, 0) << recovered.out << recovered.err;
  EXPECT_EQ(readBytes(folder / "servo" / "flash.bin"), firmware.programmed);
  EXPECT_FALSE(fs::exists(folder / "servo" / "firmware-gone"));

  const auto found = runArguments(folder, slowServo({"info"}));
  EXPECT_EQ(found.exitCode, 0) << found.err;
  EXPECT_NE(found.out.find("Servo Name: ST-3015"), std::string::npos) << found.out;
}

// A production run ends once the unit in hand is done on a closed terminal as on Ctrl-C, and
// when the reader of its unit lines has gone away.
TEST(CliInterruption, AProductionRunEndsAfterItsUnitOnAHangUpOrAGoneReader) {
  TemporaryFolder folder;
  ASSERT_EQ(runArguments(folder, {"--simulate", "type3", "read", "-o", "p.svo"}).exitCode, 0);
  struct Case {
    const char* name;
    int signal;  // 0: the reader of stdout goes away instead
    int exitCode;
  };
  const Case cases[] = {{"a closed terminal", testing::kTerminalClosed, 0},
                        {"a reader gone", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(folder / "log.csv");
    testing::ProcessRun run;
    run.arguments = {"--simulate", "type3", "produce", "p.svo",
                     "--family",   "type3", "--log",   "log.csv"};
    if (c.signal != 0) {
      run.interruptWhenOutputHas = "Unit 1:";
      run.interruptSignal = c.signal;
    } else {
      run.closeOutputWhenItHas = "Unit 1:";
    }

    const auto result = runCli(folder, run);

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    const std::string log = readBytes(folder / "log.csv");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find(",written,"), std::string::npos) << log;
    if (c.signal != 0) {
      EXPECT_NE(result.out.find("Production run ended: 1 unit, 1 done, 0 failed."),
                std::string::npos)
          << result.out;
    }
  }
}

}  // namespace
}  // namespace servotune::cli
