/*
 * Keeps a virtual servo's parameter block, flash and firmware-gone mark as files in its state
 * folder. load checks both memory files, copies them into the servo or creates them from it, sets
 * the firmware state from the mark and only then registers this object, after which the servo
 * calls the keep methods as it changes. Flash changes within one page and the parameter block are
 * written in place; a flash change crossing pages, a whole new servo and the mark go through
 * replace. Each keep method passes a failure's message to onProblem and returns false.
 */
#include "sim/servo_files.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace servotune::sim {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A write within one page is one step for the kernel: a process killed during it leaves all of
// it or none. Pages are at least this large.
constexpr std::size_t kPageBytes = 4096;

// Text of the mark file for a user who opens it; load looks only at whether the file exists.
constexpr std::string_view kFirmwareGoneText =
    "The servo's firmware was erased and not written whole since: flash a package to bring it "
    "back.\n";

// Words for the size error; None falls back to plain "servo".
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

// Reads the file when it exists; it must hold exactly as many bytes as what it keeps.
bool readSized(const StateFolder& folder, const std::string& name, std::size_t expected,
               const std::string& what, std::optional<Bytes>& bytes, std::string& error) {
  // The limit is one past expected, and any larger size is reported only as "more than" expected,
  // such as "more than 95".
  if (!folder.read(name, expected + 1, bytes, error))
    return false;
  // A missing file is no error: bytes stays empty and load creates the file from the servo.
  if (!bytes || bytes->size() == expected)
    return true;
  const std::string size = bytes->size() > expected ? "more than " + std::to_string(expected)
                                                    : std::to_string(bytes->size());
  error = "The simulator state " + (folder.path() / name).string() + " holds " + size +
          " bytes, but " + what + " is " + std::to_string(expected) + " bytes";
  return false;
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
  // Views the mark's text as raw bytes for replace, without copying it.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool ServoFiles::load(SimServo& servo, std::string& error) {
  std::optional<Bytes> parameters;
  std::optional<Bytes> flash;
  const std::string memory = "a " + familyDescription(servo.family()) + "'s parameter memory";
  // Both files are checked before either is copied in, so a flash file of the wrong size leaves
  // the parameter block untouched too.
  if (!readSized(*folder_, kParametersFileName, servo.parameterBlock().size(), memory, parameters,
                 error) ||
      !readSized(*folder_, kFlashFileName, servo.bootLoader().flash().size(),
                 "the boot loader's flash", flash, error))
    return false;
  if (parameters)
    std::copy(parameters->begin(), parameters->end(), servo.parameterBlock().begin());
  else if (!folder_->replace(kParametersFileName, servo.parameterBlock(), error))
    return false;
  if (flash)
    std::copy(flash->begin(), flash->end(), servo.bootLoader().flash().begin());
  else if (!folder_->replace(kFlashFileName, servo.bootLoader().flash(), error))
    return false;
  // The mark's presence alone decides whether the firmware runs.
  servo.bootLoader().setFirmwareRuns(!folder_->exists(kFirmwareGoneFileName));
  // Registered only after every file is in place; this object must be held by a shared_ptr, or
  // shared_from_this throws.
  servo.keepChangesIn(shared_from_this());
  return true;
}

bool ServoFiles::keepServo(std::span<const std::uint8_t> block, std::span<const std::uint8_t> flash,
                           bool firmwareGone) {
  std::string error;
  // The mark is written only after both files are replaced; a failed replace skips it and reports
  // that file's error.
  return told(folder_->replace(kParametersFileName, block, error) &&
                  folder_->replace(kFlashFileName, flash, error),
              error) &&
         keepFirmwareGone(firmwareGone);
}

bool ServoFiles::keepParameters(std::span<const std::uint8_t> block) {
  std::string error;
  return told(folder_->writeAt(kParametersFileName, 0, block, error), error);
}

bool ServoFiles::keepFlashChange(std::span<const std::uint8_t> flash, std::size_t address,
                                 std::size_t count) {
  // Also keeps address + count - 1 from wrapping when address is 0.
  if (count == 0)
    return true;
  // A change crossing a page boundary cannot be one write, so the whole file is replaced: 10 bytes
  // at 4090 touch pages 0 and 1.
  if (address / kPageBytes != (address + count - 1) / kPageBytes)
    return keepFlash(flash);
  std::string error;
  return told(folder_->writeAt(kFlashFileName, address, flash.subspan(address, count), error),
              error);
}

bool ServoFiles::keepFlash(std::span<const std::uint8_t> flash) {
  std::string error;
  return told(folder_->replace(kFlashFileName, flash, error), error);
}

bool ServoFiles::keepFirmwareGone(bool gone) {
  std::string error;
  // Setting the mark writes the file whole; clearing it removes the file.
  if (gone)
    return told(folder_->replace(kFirmwareGoneFileName, asBytes(kFirmwareGoneText), error), error);
  return told(folder_->remove(kFirmwareGoneFileName, error), error);
}

bool ServoFiles::told(bool kept, const std::string& error) {
  // onProblem is optional; without it, a failure shows only in the return value.
  if (!kept && onProblem)
    onProblem(error);
  return kept;
}

}  // namespace servotune::sim
