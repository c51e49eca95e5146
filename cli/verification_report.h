#pragma once

// write --verify and import-image --verify: the servo's block read back after the write.

#include "core/core.h"

namespace servotune::cli {

// Verifies the write that has just gone through and tells the outcome: one line on stdout when
// it passed, the failure on stderr.
bool verifyAndReport(core::Core& core);

}  // namespace servotune::cli
