#pragma once

// What two parameter blocks differ in, as write --dry-run prints it.

#include <string>

#include "params/block_changes.h"

namespace servotune::cli {

// One line per change: "travel: 180 -> 120", "byte 90: 0x00 -> 0x12".
std::string changeLines(const params::BlockChanges& changes);

}  // namespace servotune::cli
