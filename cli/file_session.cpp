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

}  // namespace servotune::cli
