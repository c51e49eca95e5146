/*
 * Gives the file commands an offline core with a command-line host. open and saveParameters print
 * the reason for a failure on stderr and return whether the operation succeeded.
 */
#include "cli/file_session.h"

#include <iostream>

namespace servotune::cli {

FileSession::FileSession(device::ServoFamily family) : offline_(family, host_) {}

FileSession::FileSession(const std::string& familyName)
    : FileSession(device::familyFromName(familyName).value_or(device::ServoFamily::None)) {}

bool FileSession::open(const std::string& file) {
  const form::Outcome opened = core().openParameterFile(file);
  // The log is not printed here; an error the toolkit raised has been shown already.
  if (opened.ending == form::Ending::Failed)
    std::cerr << opened.failure.text << '\n';
  return opened.succeeded();
}

bool saveParameters(core::Core& core, const std::string& path) {
  // The family is checked first, so the file is not created or truncated when there is nothing to
  // save.
  if (!core.hasParameters()) {
    std::cerr << "Cannot save " << path << ": a " << device::familyName(core.state.family)
              << " servo has no parameters to save; the file was not touched.\n";
    return false;
  }
  return core.saveParameterFile(path).succeeded();
}

}  // namespace servotune::cli
