#pragma once

// Where a virtual servo keeps what a real one keeps with its power off: its parameter block, its
// flash and whether its firmware is gone. The servo tells each change once it has made it; a
// change that cannot be kept is refused, and the servo takes it back and answers as one whose
// memory failed.

#include <cstddef>
#include <cstdint>
#include <span>

namespace servotune::sim {

class NonVolatileMemory {
 public:
  virtual ~NonVolatileMemory() = default;
  // Everything at once, for a servo that takes the place of the one kept before.
  virtual bool keepServo(std::span<const std::uint8_t> block, std::span<const std::uint8_t> flash,
                         bool firmwareGone) = 0;
  virtual bool keepParameters(std::span<const std::uint8_t> block) = 0;
  // The flash as it is now, of which count bytes from address have changed.
  virtual bool keepFlashChange(std::span<const std::uint8_t> flash, std::size_t address,
                               std::size_t count) = 0;
  // The whole flash changed, as an erase changes it.
  virtual bool keepFlash(std::span<const std::uint8_t> flash) = 0;
  virtual bool keepFirmwareGone(bool gone) = 0;
};

}  // namespace servotune::sim
