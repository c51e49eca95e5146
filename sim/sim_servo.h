#pragma once

// A virtual servo: its family, the version bytes it answers the identification with, and a
// 64 KiB memory holding its parameter block (95 bytes at 0, or 22 bytes at 0x55A7 for the
// legacy servo). The legacy servo's 13-byte information block is a region of its own that
// answers reads starting inside 0x55AA..0x55B6; it does not overlap the parameter block. The
// servo's boot loader, with the flash that holds its firmware, lives in it too.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "device/servo_family.h"
#include "device/servo_info.h"
#include "sim/boot_loader.h"
#include "sim/non_volatile_memory.h"

namespace servotune::sim {

class SimServo {
 public:
  static constexpr std::size_t kMemoryBytes = 0x10000;

  // A servo fresh from the factory; throws std::invalid_argument for ServoFamily::None.
  static SimServo make(device::ServoFamily family);

  device::ServoFamily family() const { return family_; }
  // The code it answers in identification reply byte 5.
  std::uint8_t familyCode() const;
  // Identification reply bytes 6..8.
  std::array<std::uint8_t, 3>& version() { return version_; }
  const std::array<std::uint8_t, 3>& version() const { return version_; }

  // Plain memory access; addresses wrap at 64 KiB like the servo's 16-bit address.
  std::vector<std::uint8_t> read(std::uint16_t address, std::size_t length) const;
  void write(std::uint16_t address, std::span<const std::uint8_t> bytes);

  std::uint16_t parameterAddress() const;
  std::span<std::uint8_t> parameterBlock();
  std::span<const std::uint8_t> parameterBlock() const;
  const std::vector<std::uint8_t>& factoryBlock() const { return factoryBlock_; }
  // False, with the block as it was, when the change cannot be kept.
  bool restoreDefaults();

  // Only the legacy servo answers from it; empty (all zero) for the others.
  std::array<std::uint8_t, device::kLegacyInfoBytes>& legacyInformation() {
    return legacyInformation_;
  }

  // What the servo does with a memory read (0xCD) and a memory write (0xCB) from the
  // adapter. A write that the servo refuses returns false and changes nothing.
  std::vector<std::uint8_t> answerRead(std::uint16_t address, std::size_t length) const;
  bool acceptWrite(std::uint16_t address, std::span<const std::uint8_t> bytes);

  SimBootLoader& bootLoader() { return bootLoader_; }
  const SimBootLoader& bootLoader() const { return bootLoader_; }

  // From now on every change to the parameter block, the flash or the firmware's state is kept in
  // memory as the servo makes it (plain write() and parameterBlock() are not); one that memory
  // cannot keep is refused. memory must hold the servo's present state already.
  void keepChangesIn(std::shared_ptr<NonVolatileMemory> memory);
  // Makes memory hold the servo as it is now, then keeps its changes there; false, and the
  // servo kept where it was, when memory cannot take it.
  bool keepIn(std::shared_ptr<NonVolatileMemory> memory);

 private:
  SimServo() = default;
  bool acceptLegacyFrame(std::uint16_t address, std::span<const std::uint8_t> frame);
  // Writes bytes at address; when they reach the parameter block and it cannot be kept, puts
  // everything back and returns false.
  bool writeKept(std::uint16_t address, std::span<const std::uint8_t> bytes);

  device::ServoFamily family_ = device::ServoFamily::None;
  std::array<std::uint8_t, 3> version_{};
  std::vector<std::uint8_t> memory_;
  std::vector<std::uint8_t> factoryBlock_;
  std::array<std::uint8_t, device::kLegacyInfoBytes> legacyInformation_{};
  SimBootLoader bootLoader_;
  std::shared_ptr<NonVolatileMemory> nonVolatile_;
};

}  // namespace servotune::sim
