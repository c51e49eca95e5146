/*
 * Runs write --dry-run: it attaches, requires an identified idle servo, opens the file into the
 * editor, asks the core for the planned changes, and prints them. The exit status is 0 or kFailed.
 */
#include "cli/dry_run.h"

#include <iostream>

#include "cli/change_lines.h"

namespace servotune::cli {

namespace {
constexpr int kFailed = 1;
}  // namespace

int previewWrite(Session& session, const std::string& file) {
  if (!session.attachServo())
    return kFailed;
  core::Core& core = session.core();
  // A busy core is treated like one with no family, since no servo can be read then.
  if (core.state.family == device::ServoFamily::None || core.state.busy) {
    std::cerr << "No servo identified in the adapter.\n";
    return kFailed;
  }
  if (!core.openParameterFile(file).succeeded())
    return kFailed;
  const std::optional<params::BlockChanges> changes = core.plannedWriteChanges();
  if (!changes) {
    std::cerr << "Cannot read the servo's parameters; nothing was written.\n";
    return kFailed;
  }
  // Both the change lines and the closing notice go to stdout.
  std::cout << (changes->empty() ? "Nothing would change.\n" : changeLines(*changes))
            << "Dry run: nothing was written.\n";
  return 0;
}

}  // namespace servotune::cli
