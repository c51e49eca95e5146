#pragma once

// The subcommands of servotune-cli. A command that fails throws CLI::RuntimeError with the
// exit status: 1 when it logged or raised an error.

#include <CLI/CLI.hpp>
#include <string>

namespace servotune::cli {

struct GlobalOptions {
  std::string simulate;  // empty: the real adapter
  std::string simState;  // folder that keeps the virtual servo between runs
};

void addInfoCommand(CLI::App& app, GlobalOptions& options);
void addParamCommands(CLI::App& app, GlobalOptions& options);

}  // namespace servotune::cli
