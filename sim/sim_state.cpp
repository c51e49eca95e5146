#include "sim/sim_state.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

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
  const fs::file_status status = fs::status(file, code);
  if (status.type() == fs::file_type::not_found)
    return true;
  const std::string cannotRead = "Cannot read the simulator state " + file.string();
  if (code || !fs::is_regular_file(status)) {
    error = cannotRead + ": not a readable file";
    return false;
  }
  const std::size_t expected = servo.parameterBlock().size();
  const auto size = fs::file_size(file, code);
  if (code) {
    error = cannotRead + ": " + code.message();
    return false;
  }
  if (size != expected) {
    error = "The simulator state " + file.string() + " holds " + std::to_string(size) +
            " bytes, but a " + familyDescription(servo.family()) + "'s parameter memory is " +
            std::to_string(expected) + " bytes";
    return false;
  }
  std::vector<char> bytes(expected);
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) {
    error = cannotRead;
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), servo.parameterBlock().begin());
  return true;
}

bool saveState(const SimServo& servo, const fs::path& dir, std::string& error) {
  const fs::path file = dir / kStateFileName;
  const fs::path temporary = dir / (std::string(kStateFileName) + ".new");
  std::error_code code;
  fs::create_directories(dir, code);
  if (code) {
    error = "Cannot create the simulator state folder " + dir.string() + ": " + code.message();
    return false;
  }
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const auto block = servo.parameterBlock();
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, code);
      error = "Cannot write the simulator state " + temporary.string();
      return false;
    }
  }
  fs::rename(temporary, file, code);
  if (code) {
    fs::remove(temporary, code);
    error = "Cannot replace the simulator state " + file.string() + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace servotune::sim
