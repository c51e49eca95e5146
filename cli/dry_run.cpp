#include "cli/dry_run.h"

#include <array>
#include <iostream>
#include <span>

#include "cli/block_changes.h"
#include "cli/button_actions.h"
#include "cli/file_session.h"
#include "params/parameter_codec.h"

namespace servotune::cli {

namespace {
constexpr int kFailed = 1;
}  // namespace

int previewWrite(Session& session, const std::string& file) {
  if (!attachServo(session))
    return kFailed;
  core::Core& core = session.core();
  if (core.state.family == device::ServoFamily::None || core.state.busy) {
    std::cerr << "No servo identified in the adapter.\n";
    return kFailed;
  }
  if (!openInto(core, session.host(), file))
    return kFailed;
  std::array<std::uint8_t, device::kParameterBlockSize> servoBlock{};
  auto planned = core.state.workingBlock;
  if (!core.parameters.planWrite(servoBlock, planned)) {
    std::cerr << "Cannot read the servo's parameters; nothing was written.\n";
    return kFailed;
  }
  const std::size_t written = params::writtenBytes(core.state.family);
  const BlockChanges changes = compareBlocks(
      core.state.family, std::span(servoBlock).first(written), std::span(planned).first(written));
  std::cout << (changes.empty() ? "Nothing would change.\n" : changeLines(changes))
            << "Dry run: nothing was written.\n";
  return 0;
}

}  // namespace servotune::cli
