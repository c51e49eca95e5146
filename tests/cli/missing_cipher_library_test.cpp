// servotune-cli when OpenSSL's libcrypto, opened at the first cipher use, is not the library it
// needs: every command that enciphers or deciphers ends with a message naming what is missing,
// and nothing changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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
using fileio::writeBytes;

const std::vector<std::string> kKeptServo = {"--simulate", "type3", "--sim-state", "servo"};

std::vector<std::string> onKeptServo(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kKeptServo.begin(), kKeptServo.end());
  return arguments;
}

// Every file of the folder and its content.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = readBytes(entry.path());
  return files;
}

// The command with the hollow libcrypto.so first in the library search.
testing::ProcessResult withHollowLibcrypto(const TemporaryFolder& folder,
                                           const std::vector<std::string>& arguments) {
  testing::ProcessRun run;
  run.arguments = {std::string("LD_LIBRARY_PATH=") + SERVOTUNE_HOLLOW_LIBCRYPTO_FOLDER,
                   SERVOTUNE_CLI_PROGRAM};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  run.workingFolder = folder.path();
  return testing::runProcess("/usr/bin/env", run);
}

TEST(MissingCipherLibrary, EveryCipherCommandSaysWhatIsMissingAndChangesNothing) {
  TemporaryFolder folder;
  const testing::UpdatePackage firmware(4, core::Settings{}.packageKey);
  ASSERT_EQ(runArguments(folder, onKeptServo({"export-image", "genuine.svc"})).exitCode, 0);
  writeBytes(folder / "firmware.hex", ":0400000001020304F2\n:00000001FF\n");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* absentFile;  // a file the command must not have written
  };
  const Case cases[] = {
      {"export an image", onKeptServo({"export-image", "new.svc"}), "new.svc"},
      {"import an image", onKeptServo({"import-image", "genuine.svc"}), ""},
      {"flash a package", onKeptServo({"flash", firmware.path().string(), "--yes"}), ""},
      {"pack a firmware",
       {"pack", "firmware.hex", "--boot-id", "A50F", "--model", "ST-3015", "-o", "new.sfw"},
       "new.sfw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto servoBefore = contents(folder / "servo");

    const testing::ProcessResult run = withHollowLibcrypto(folder, c.arguments);

    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find("libcrypto.so."), std::string::npos) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(" lacks EVP_CIPHER_fetch"), std::string::npos)
        << run.out << run.err;
    EXPECT_EQ(contents(folder / "servo"), servoBefore);
    if (*c.absentFile != '\0') {
      EXPECT_FALSE(fs::exists(folder / c.absentFile));
    }
  }
  // The servo left the boot loader: it answers as before.
  EXPECT_EQ(runArguments(folder, onKeptServo({"info"})).exitCode, 0);
}

}  // namespace
}  // namespace servotune::cli
