#pragma once

// The subcommands of servotune-cli. A command that fails throws CLI::RuntimeError with the
// exit status: 1 when it logged or raised an error.

#include <CLI/CLI.hpp>

#include "core/device_choice.h"

namespace servotune::cli {

// --simulate and --sim-state: which devices every command works on.
using GlobalOptions = core::DeviceOptions;

void addInfoCommand(CLI::App& app, GlobalOptions& options);
void addParamCommands(CLI::App& app, GlobalOptions& options);
void addFlashCommand(CLI::App& app, GlobalOptions& options);
void addPackCommand(CLI::App& app);

}  // namespace servotune::cli
