#pragma once

// The simulator's command-line options, the same in both programs: --simulate and the
// --sim-* settings of the virtual adapter, its servo and its boot loader.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "core/device_choice.h"

namespace servotune::core {

// The servo families the virtual adapter can hold.
inline const std::vector<std::string> kSimulatedFamilies = {"type3", "type4", "type2", "legacy",
                                                            "none"};

// Adds the options to app in the help's group and returns --simulate, which every
// other simulator option needs.
CLI::Option* addSimulatorOptions(CLI::App& app, DeviceOptions& options, const std::string& group);
// Adds only the --sim-* settings, for a program that names the family otherwise.
std::vector<CLI::Option*> addSimulatorSettings(CLI::App& app, DeviceOptions& options,
                                               const std::string& group);

}  // namespace servotune::core
