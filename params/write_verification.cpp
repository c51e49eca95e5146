/*
 * Reads the servo's block back after a write and compares it with the working block, which still
 * holds the sent bytes; the differing field names, or a failed read, become a Verification whose
 * failure text names them.
 */
#include "params/write_verification.h"

#include <array>

#include "params/block_changes.h"

namespace servotune::params {

std::string Verification::failure() const {
  if (!readBack)
    return "the servo's parameters could not be read back";
  std::string names;
  for (const std::string& name : differing)
    names += (names.empty() ? "" : ", ") + name;
  return "the servo holds other values than were written for " + names;
}

Verification verifyWrite(ParameterTransfer& parameters, const device::ProgramState& state) {
  Verification verification;
  std::array<std::uint8_t, device::kParameterBlockSize> stored{};
  verification.readBack = parameters.readBlock(stored);
  // A failed read leaves differing empty, so no comparison is made.
  if (!verification.readBack)
    return verification;
  verification.differing =
      changedNames(compareWrittenBytes(state.family, state.workingBlock, stored));
  return verification;
}

}  // namespace servotune::params
