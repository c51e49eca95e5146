#include "cli/file_session.h"

#include <algorithm>
#include <iostream>

namespace servotune::cli {

form::Outcome openInto(core::Core& core, CliHost& host, const std::string& path) {
  host.nextOpen = form::FileChoice{path, 1};
  return core.openParameterFile();
}

FileSession::FileSession(device::ServoFamily family) : core_(devices_, clock_, host_) {
  core_.start();
  core_.state.family = family;
}

FileSession::FileSession(const std::string& familyName)
    : FileSession(device::familyFromName(familyName).value_or(device::ServoFamily::None)) {}

bool FileSession::open(const std::string& file) {
  const form::Outcome opened = openInto(core_, host_, file);
  // A toolkit error has been shown already.
  if (opened.ending == form::Ending::Failed)
    std::cerr << opened.failure.text << '\n';
  return opened.succeeded();
}

void FileSession::show(std::span<const std::uint8_t> block) {
  std::copy(block.begin(), block.end(), core_.state.workingBlock.begin());
  core_.codec.decode(core_.state.family, core_.state.workingBlock);
}

}  // namespace servotune::cli
