#include "cli/file_session.h"

#include <algorithm>
#include <iostream>

#include "cli/button_actions.h"

namespace servotune::cli {

bool openInto(core::Core& core, CliHost& host, const std::string& path) {
  host.nextOpen = form::FileChoice{path, 1};
  return runAction(core, host, core.form.openButton);
}

FileSession::FileSession(device::ServoFamily family) : core_(devices_, clock_, host_) {
  core_.start();
  core_.state.family = family;
}

FileSession::FileSession(const std::string& familyName)
    : FileSession(device::familyFromName(familyName).value_or(device::ServoFamily::None)) {}

bool FileSession::open(const std::string& file) {
  if (openInto(core_, host_, file))
    return true;
  for (const std::string& line : core_.form.log.lines()) {
    if (isErrorLine(line))
      std::cerr << line << '\n';
  }
  return false;
}

void FileSession::show(std::span<const std::uint8_t> block) {
  std::copy(block.begin(), block.end(), core_.state.workingBlock.begin());
  core_.codec.decode(core_.state.family, core_.state.workingBlock);
}

}  // namespace servotune::cli
