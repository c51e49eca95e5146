#pragma once

// After a write: the servo's block read back and compared with what the write sent.

#include <string>
#include <vector>

#include "device/program_state.h"
#include "params/parameter_transfer.h"

namespace servotune::params {

struct Verification {
  bool readBack = false;
  std::vector<std::string> differing;  // keys, then "byte N" for bytes no key shows

  bool passed() const { return readBack && differing.empty(); }
  // "the servo could not be read back" or "the servo holds other values for travel, byte 90".
  std::string failure() const;
};

// Right after a write that went through: the working block holds the bytes it sent.
Verification verifyWrite(ParameterTransfer& parameters, const device::ProgramState& state);

}  // namespace servotune::params
