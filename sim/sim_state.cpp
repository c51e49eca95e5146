/*
 * Saves a servo's parameter block and boot loader flash as two files in a folder and loads them
 * back. Loading reads and checks both files before copying either into the servo, and a missing
 * file leaves that part as it is; saving creates the folder and replaces each file in turn.
 */
#include "sim/sim_state.h"

#include <algorithm>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"

namespace servotune::sim {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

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

// Reads file into bytes when it exists; it must hold exactly as many bytes as what it keeps.
bool readStateFile(const fs::path& file, std::size_t expected, const std::string& what,
                   std::optional<Bytes>& bytes, std::string& error) {
  std::error_code code;
  // Only a path that does not exist at all is skipped; a symbolic link, even a broken one, is
  // read, not skipped.
  if (fs::symlink_status(file, code).type() == fs::file_type::not_found)
    return true;
  std::string reason;
  auto content = fileio::readRegularFile(file, expected, reason);
  if (!content) {
    error = "Cannot read the simulator state " + file.string() + ": " + reason;
    return false;
  }
  // The read is capped at the expected size, with longer set when more follows: expecting 95 and
  // finding 100 bytes reports more than 95.
  if (content->bytes.size() != expected || content->longer) {
    const std::string size = content->longer ? "more than " + std::to_string(expected)
                                             : std::to_string(content->bytes.size());
    error = "The simulator state " + file.string() + " holds " + size + " bytes, but " + what +
            " is " + std::to_string(expected) + " bytes";
    return false;
  }
  bytes = std::move(content->bytes);
  return true;
}

bool writeStateFile(const fs::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
  std::string reason;
  if (!fileio::replaceFile(file, bytes, reason)) {
    error = "Cannot write the simulator state " + file.string() + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace

bool loadState(SimServo& servo, const fs::path& dir, std::string& error) {
  std::optional<Bytes> parameters;
  std::optional<Bytes> flash;
  const std::string memory = "a " + familyDescription(servo.family()) + "'s parameter memory";
  if (!readStateFile(dir / kStateFileName, servo.parameterBlock().size(), memory, parameters,
                     error) ||
      !readStateFile(dir / kFlashFileName, servo.bootLoader().flash().size(),
                     "the boot loader's flash", flash, error))
    return false;
  // Copied straight into the servo's memory, bypassing writeKept, so nothing is passed on to
  // non-volatile memory.
  if (parameters)
    std::copy(parameters->begin(), parameters->end(), servo.parameterBlock().begin());
  if (flash)
    std::copy(flash->begin(), flash->end(), servo.bootLoader().flash().begin());
  return true;
}

bool saveState(const SimServo& servo, const fs::path& dir, std::string& error) {
  std::error_code code;
  fs::create_directories(dir, code);
  if (code) {
    error = "Cannot create the simulator state folder " + dir.string() + ": " + code.message();
    return false;
  }
  // The flash is written only after the parameters were; error holds the first failure.
  return writeStateFile(dir / kStateFileName, servo.parameterBlock(), error) &&
         writeStateFile(dir / kFlashFileName, servo.bootLoader().flash(), error);
}

}  // namespace servotune::sim
