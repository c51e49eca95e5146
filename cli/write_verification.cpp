/*
 * Reads the servo's parameter block back after a write and compares it with the working block that
 * the write sent. Verification keeps whether the read-back worked and the names of the values that
 * differ, and turns them into a pass or a message.
 */
#include "cli/write_verification.h"

#include <array>
#include <iostream>

#include "cli/block_changes.h"

namespace servotune::cli {

std::string Verification::failure() const {
  if (!readBack)
    return "the servo's parameters could not be read back";
  std::string names;
  // The names are joined with commas, so {"travel", "byte 90"} gives "travel, byte 90".
  for (const std::string& name : differing)
    names += (names.empty() ? "" : ", ") + name;
  return "the servo holds other values than were written for " + names;
}

Verification verifyWrite(core::Core& core) {
  Verification verification;
  std::array<std::uint8_t, device::kParameterBlockSize> stored{};
  verification.readBack = core.parameters.readBlock(stored);
  // On a failed read-back, differing stays empty, but passed() is still false because readBack is
  // false.
  if (!verification.readBack)
    return verification;
  // This is only right while state.workingBlock still holds the bytes that were written, so call
  // it before anything changes that block.
  verification.differing =
      changedNames(compareWrittenBytes(core.state.family, core.state.workingBlock, stored));
  return verification;
}

bool verifyAndReport(core::Core& core) {
  const Verification verification = verifyWrite(core);
  if (verification.passed()) {
    std::cout << "Verified: the servo holds what was written.\n";
    return true;
  }
  std::cerr << "Verify failed: " << verification.failure() << ".\n";
  return false;
}

}  // namespace servotune::cli
