#include "cli/write_verification.h"

#include <array>
#include <iostream>
#include <span>

#include "cli/block_changes.h"
#include "params/parameter_codec.h"

namespace servotune::cli {

std::string Verification::failure() const {
  if (!readBack)
    return "the servo's parameters could not be read back";
  std::string names;
  for (const std::string& name : differing)
    names += (names.empty() ? "" : ", ") + name;
  return "the servo holds other values than were written for " + names;
}

Verification verifyWrite(core::Core& core) {
  Verification verification;
  std::array<std::uint8_t, device::kParameterBlockSize> stored{};
  verification.readBack = core.parameters.readBlock(stored);
  if (!verification.readBack)
    return verification;
  const std::size_t written = params::writtenBytes(core.state.family);
  const BlockChanges changes =
      compareBlocks(core.state.family, std::span(core.state.workingBlock).first(written),
                    std::span(stored).first(written));
  verification.differing = changedNames(changes);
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
