#pragma once

// A command line whose output names the same file as one of its inputs is a usage error.

#include <vector>

#include "core/input_clash.h"

namespace servotune::cli {

// Ends the command with a usage error, saying why, when an output names one of the inputs.
void refuseInputClash(const std::vector<core::NamedFile>& inputs,
                      const std::vector<core::NamedFile>& outputs);

}  // namespace servotune::cli
