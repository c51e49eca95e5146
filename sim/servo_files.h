#pragma once

// One virtual servo's non-volatile memory as raw files in a state folder, written as the servo
// changes it, so that a program killed at any moment leaves the folder as the servo is:
//   params.bin     its parameter block (95 bytes at address 0, or the legacy servo's 22 bytes
//                  at 0x55A7)
//   flash.bin      the 64 KiB flash of its boot loader
//   firmware-gone  there from an erase until a leave after a sound programming run: the
//                  servo's firmware is gone, and it answers no identification
// Each change is one write of at most a page, or a whole file renamed into place.

#include <functional>
#include <memory>
#include <string>

#include "sim/non_volatile_memory.h"
#include "sim/sim_servo.h"
#include "sim/state_folder.h"

namespace servotune::sim {

constexpr const char* kParametersFileName = "params.bin";
constexpr const char* kFlashFileName = "flash.bin";
constexpr const char* kFirmwareGoneFileName = "firmware-gone";

class ServoFiles : public NonVolatileMemory, public std::enable_shared_from_this<ServoFiles> {
 public:
  explicit ServoFiles(std::shared_ptr<const StateFolder> folder) : folder_(std::move(folder)) {}

  // Loads the servo from the files in the folder, makes those that are missing from the servo
  // as it is, and keeps its changes there from now on. False, with error naming the file, when a
  // file cannot be used; a file of the wrong size leaves the servo as it was.
  bool load(SimServo& servo, std::string& error);

  bool keepServo(std::span<const std::uint8_t> block, std::span<const std::uint8_t> flash,
                 bool firmwareGone) override;
  bool keepParameters(std::span<const std::uint8_t> block) override;
  bool keepFlashChange(std::span<const std::uint8_t> flash, std::size_t address,
                       std::size_t count) override;
  bool keepFlash(std::span<const std::uint8_t> flash) override;
  bool keepFirmwareGone(bool gone) override;

  // Told why a change could not be kept, for the user.
  std::function<void(const std::string&)> onProblem;

 private:
  bool told(bool kept, const std::string& error);

  std::shared_ptr<const StateFolder> folder_;
};

}  // namespace servotune::sim
