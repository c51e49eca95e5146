#pragma once

// servotune-cli run as its own process in a test's folder.

#include <string>
#include <utility>
#include <vector>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"

namespace servotune::cli {

// A type-3 parameter file whose every byte differs from its neighbours.
inline std::string oldParameterFile() {
  std::string bytes(95, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

inline testing::ProcessResult runCli(const fileio::TemporaryFolder& folder,
                                     testing::ProcessRun run) {
  run.workingFolder = folder.path();
  return testing::runProcess(SERVOTUNE_CLI_PROGRAM, run);
}

inline testing::ProcessResult runArguments(const fileio::TemporaryFolder& folder,
                                           std::vector<std::string> arguments) {
  testing::ProcessRun run;
  run.arguments = std::move(arguments);
  return runCli(folder, run);
}

}  // namespace servotune::cli
