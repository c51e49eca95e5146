#pragma once

// Reads the servo's block back after a write and compares it with what the write sent.

#include <string>
#include <vector>

#include "core/core.h"

namespace servotune::cli {

struct Verification {
  bool readBack = false;
  std::vector<std::string> differing;  // keys, then "byte N" for bytes no key shows

  bool passed() const { return readBack && differing.empty(); }
  // "the servo could not be read back" or "the servo holds other values for travel, byte 90".
  std::string failure() const;
};

// Right after a write that went through: the working block holds the bytes it sent.
Verification verifyWrite(core::Core& core);
// Verifies and tells the outcome: one line on stdout when it passed, the failure on stderr.
bool verifyAndReport(core::Core& core);

}  // namespace servotune::cli
