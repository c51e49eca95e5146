#pragma once

// write --dry-run: what writing a parameter file to the servo would change, with nothing
// written.

#include <string>

#include "cli/session.h"

namespace servotune::cli {

// Reads the servo, prints one line per field that would change ("travel: 180 -> 120") or
// that nothing would, and returns the exit status.
int previewWrite(Session& session, const std::string& file);

}  // namespace servotune::cli
