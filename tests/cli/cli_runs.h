#pragma once

// servotune-cli run as its own process in a test's folder.

#include <string>
#include <utility>
#include <vector>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"

namespace servotune::cli {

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

// Whether the process is still running, without reaping it.
inline bool stillRunning(pid_t process) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

}  // namespace servotune::cli
