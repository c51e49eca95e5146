// servotune-cli as a script runs it: exit statuses, and files that survive every failure.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;

testing::ProcessResult runCli(const TemporaryFolder& folder, std::vector<std::string> arguments,
                              std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  testing::ProcessRun run;
  run.arguments = std::move(arguments);
  run.workingFolder = folder.path();
  run.fileSizeLimit = fileSizeLimit;
  return testing::runProcess(SERVOTUNE_CLI_PROGRAM, run);
}

// A type-3 parameter file whose every byte differs from its neighbours.
std::string oldParameterFile() {
  std::string bytes(95, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

TEST(CliFiles, AFailedSaveOrOpenLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const TemporaryFolder&)> prepare;
    std::vector<std::string> arguments;
    std::optional<rlim_t> fileSizeLimit;
    const char* error;
  };
  const auto none = [](const TemporaryFolder&) {};
  const auto fifo = [](const TemporaryFolder& folder) {
    ::mkfifo((folder / "fifo").c_str(), 0600);
  };
  const auto stateFolder = [](const TemporaryFolder& folder) {
    fs::create_directory(folder / "state");
    writeBytes(folder / "state" / "params.bin", oldParameterFile());
  };
  const Case cases[] = {
      {"full disk",
       none,
       {"set", "s.svo", "--family", "type3", "travel=100"},
       0,
       "Cannot write file s.svo"},
      {"save over a FIFO",
       fifo,
       {"set", "s.svo", "--family", "type3", "travel=100", "-o", "fifo"},
       {},
       "Cannot create file fifo"},
      {"open a FIFO", fifo, {"show", "fifo", "--family", "type3"}, {}, "Cannot open file fifo"},
      {"save over a folder",
       [](const TemporaryFolder& folder) { fs::create_directory(folder / "folder"); },
       {"set", "s.svo", "--family", "type3", "travel=100", "-o", "folder"},
       {},
       "Cannot create file folder"},
      {"type-2 servo read into a file",
       none,
       {"--simulate", "type2", "read", "-o", "s.svo"},
       {},
       "type2 servo cannot be read"},
      {"simulator state on a full disk",
       stateFolder,
       {"--simulate", "type3", "--sim-state", "state", "write", "s.svo"},
       0,
       "Cannot write the simulator state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    writeBytes(folder / "s.svo", oldParameterFile());
    c.prepare(folder);
    const std::size_t entries = folder.entries();
    const auto result = runCli(folder, c.arguments, c.fileSizeLimit);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(folder / "s.svo"), oldParameterFile());
    EXPECT_EQ(folder.entries(), entries) << "no temporary file is left behind";
    if (fs::exists(folder / "state")) {
      EXPECT_EQ(readBytes(folder / "state" / "params.bin"), oldParameterFile());
    }
  }
}

TEST(CliExits, TellTheTruth) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--version"}, 0, "servotune-cli 0.5", ""},
      {{"--simulate", "type3", "info"}, 0, "Servo Name: ST-3015", ""},
      {{"info", "--simulate", "legacy"}, 0, "Servo Name:", ""},
      {{"--simulate", "none", "info"}, 1, "", "No servo identified in the adapter."},
      {{"--sim-state", "state", "info"}, 2, "", "--sim-state requires --simulate"},
      {{"info", "--bogus"}, 2, "", "--bogus"},
      {{"set", "s.svo", "--family", "legacy", "travel=200"}, 1, "", "Incorrect config file"},
      {{"set", "s.svo", "--family", "type3", "inversion=true", "travel=0"}, 2, "", "out of range"},
      {{"set", "s.svo", "--family", "type3", "overload_protection=true", "level2_pwm=50"},
       0,
       "level2_pwm=50 is stored as 49.804",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    TemporaryFolder folder;
    writeBytes(folder / "s.svo", oldParameterFile());
    const auto result = runCli(folder, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(readBytes(folder / "s.svo"), oldParameterFile());
    }
  }
}

TEST(CliExits, InfoWithoutAServoPrintsNoEmptyLabels) {
  TemporaryFolder folder;
  const auto result = runCli(folder, {"--simulate", "none", "info"});
  EXPECT_EQ(result.out.find("Servo Name:"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace servotune::cli
