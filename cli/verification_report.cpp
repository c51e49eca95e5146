/*
 * Runs the core's verification of the last write and tells the result in one line: on stdout if it
 * passed, on stderr if not.
 */
#include "cli/verification_report.h"

#include <iostream>

namespace servotune::cli {

bool verifyAndReport(core::Core& core) {
  const params::Verification verification = core.verifyWrite();
  if (verification.passed()) {
    std::cout << "Verified: the servo holds what was written.\n";
    return true;
  }
  std::cerr << "Verify failed: " << verification.failure() << ".\n";
  return false;
}

}  // namespace servotune::cli
