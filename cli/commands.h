#pragma once

// The subcommands of servotune-cli. A command that fails throws CLI::RuntimeError with the
// exit status: 1 when it logged or raised an error.

#include <CLI/CLI.hpp>

#include "core/device_choice.h"

namespace servotune::cli {

// --simulate, --adapter and the simulator's options: which devices every command works on.
using GlobalOptions = core::DeviceOptions;

// Ends a command's callback: a status other than 0 becomes the program's exit status.
inline void endCommand(int status) {
  if (status != 0)
    throw CLI::RuntimeError(status);
}

// Registers the options that every command takes.
void addGlobalOptions(CLI::App& app, GlobalOptions& options);

void addInfoCommand(CLI::App& app, GlobalOptions& options);
// list: the connected adapters, for --adapter.
void addListCommand(CLI::App& app, GlobalOptions& options);
// read, write and default: the servo's parameters.
void addParamCommands(CLI::App& app, GlobalOptions& options);
// show and set: a parameter file's, without a device.
void addFileCommands(CLI::App& app);
// produce: one profile written to servo after servo, with a CSV record.
void addProduceCommand(CLI::App& app, GlobalOptions& options);
// export-image and import-image: the Shift-held Read and Write with the file given.
void addImageCommands(CLI::App& app, GlobalOptions& options);
void addFlashCommand(CLI::App& app, GlobalOptions& options);
void addPackCommand(CLI::App& app);

}  // namespace servotune::cli
