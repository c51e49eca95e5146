#include "sim/sim_state.h"

#include <algorithm>
#include <system_error>

#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"

namespace servotune::sim {
namespace {

namespace fs = std::filesystem;

std::string familyDescription(device::ServoFamily family) {
  switch (family) {
    case device::ServoFamily::Type3:
      return "type-3 servo";
    case device::ServoFamily::Type4:
      return "type-4 servo";
    case device::ServoFamily::Type2:
      return "type-2 servo";
    case device::ServoFamily::Legacy:
      return "legacy servo";
    case device::ServoFamily::None:
      break;
  }
  return "servo";
}

}  // namespace

bool loadState(SimServo& servo, const fs::path& dir, std::string& error) {
  const fs::path file = dir / kStateFileName;
  std::error_code code;
  if (fs::symlink_status(file, code).type() == fs::file_type::not_found)
    return true;
  const std::size_t expected = servo.parameterBlock().size();
  std::string reason;
  const auto content = fileio::readRegularFile(file, expected, reason);
  if (!content) {
    error = "Cannot read the simulator state " + file.string() + ": " + reason;
    return false;
  }
  if (content->bytes.size() != expected || content->longer) {
    const std::string size = content->longer ? "more than " + std::to_string(expected)
                                             : std::to_string(content->bytes.size());
    error = "The simulator state " + file.string() + " holds " + size + " bytes, but a " +
            familyDescription(servo.family()) + "'s parameter memory is " +
            std::to_string(expected) + " bytes";
    return false;
  }
  std::copy(content->bytes.begin(), content->bytes.end(), servo.parameterBlock().begin());
  return true;
}

bool saveState(const SimServo& servo, const fs::path& dir, std::string& error) {
  const fs::path file = dir / kStateFileName;
  std::error_code code;
  fs::create_directories(dir, code);
  if (code) {
    error = "Cannot create the simulator state folder " + dir.string() + ": " + code.message();
    return false;
  }
  std::string reason;
  if (!fileio::replaceFile(file, servo.parameterBlock(), reason)) {
    error = "Cannot write the simulator state " + file.string() + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace servotune::sim
