/*
 * Models a servo as a flat 64 KiB memory holding its parameter block, a factory copy of that
 * block, and a boot loader. Memory writes from the adapter go through acceptWrite: the legacy
 * family takes only a checksummed frame, the others a plain write, and both end in writeKept,
 * which undoes the write when non-volatile memory will not keep the changed block. Reads go
 * through answerRead, which serves the legacy information block from its own array.
 */
#include "sim/sim_servo.h"

#include <algorithm>
#include <numeric>

#include "device/protocol.h"
#include "sim/factory_memory.h"

namespace servotune::sim {

SimServo SimServo::make(device::ServoFamily family) {
  FactoryMemory factory = factoryMemory(family);
  SimServo servo;
  servo.family_ = family;
  servo.version_ = factory.version;
  servo.memory_.assign(kMemoryBytes, 0);
  servo.factoryBlock_ = std::move(factory.block);
  servo.legacyInformation_ = factory.legacyInformation;
  // No non-volatile memory is attached yet, so this copy of the factory block into memory always
  // succeeds.
  servo.restoreDefaults();
  return servo;
}

std::uint8_t SimServo::familyCode() const {
  switch (family_) {
    case device::ServoFamily::Type3:
      return device::kFamilyCodeType3;
    case device::ServoFamily::Type4:
      return device::kFamilyCodeType4;
    case device::ServoFamily::Type2:
      return device::kFamilyCodeType2;
    case device::ServoFamily::Legacy:
      return device::kFamilyCodeLegacy;
    case device::ServoFamily::None:
      break;
  }
  return device::kFamilyCodeNone;
}

std::vector<std::uint8_t> SimServo::read(std::uint16_t address, std::size_t length) const {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i)
    bytes[i] = memory_[static_cast<std::uint16_t>(address + i)];
  return bytes;
}

void SimServo::write(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    memory_[static_cast<std::uint16_t>(address + i)] = bytes[i];
}

std::uint16_t SimServo::parameterAddress() const {
  return family_ == device::ServoFamily::Legacy ? device::kLegacyBlockAddress : 0;
}

std::span<std::uint8_t> SimServo::parameterBlock() {
  return {memory_.data() + parameterAddress(), factoryBlock_.size()};
}

std::span<const std::uint8_t> SimServo::parameterBlock() const {
  return {memory_.data() + parameterAddress(), factoryBlock_.size()};
}

bool SimServo::restoreDefaults() {
  return writeKept(parameterAddress(), factoryBlock_);
}

bool SimServo::writeKept(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  const std::vector<std::uint8_t> before = read(address, bytes.size());
  write(address, bytes);
  const std::size_t start = parameterAddress();
  const std::size_t end = start + factoryBlock_.size();
  // Overlap test: with a 95-byte block at 0, a 10-byte write at 90 reaches it (90 < 95 and 100 >
  // 0); one at 95 does not.
  const bool reachesBlock = address < end && address + bytes.size() > start;
  // Succeeds when nothing is kept, the write misses the block, or the whole block was kept; the
  // old bytes go back only when keeping fails.
  if (!nonVolatile_ || !reachesBlock || nonVolatile_->keepParameters(parameterBlock()))
    return true;
  write(address, before);
  return false;
}

void SimServo::keepChangesIn(std::shared_ptr<NonVolatileMemory> memory) {
  nonVolatile_ = memory;
  bootLoader_.keepChangesIn(std::move(memory));
}

bool SimServo::keepIn(std::shared_ptr<NonVolatileMemory> memory) {
  // The whole present state goes into memory first; only then are later changes kept there, as
  // keepChangesIn requires.
  if (!memory->keepServo(parameterBlock(), bootLoader_.flash(), !bootLoader_.firmwareRuns()))
    return false;
  keepChangesIn(std::move(memory));
  return true;
}

std::vector<std::uint8_t> SimServo::answerRead(std::uint16_t address, std::size_t length) const {
  const bool inInformation = family_ == device::ServoFamily::Legacy &&
                             address >= device::kLegacyInfoAddress &&
                             address < device::kLegacyInfoAddress + device::kLegacyInfoBytes;
  if (!inInformation)
    return read(address, length);
  // Past the end of the information block the servo answers zeros.
  std::vector<std::uint8_t> bytes(length, 0);
  const std::size_t offset = address - device::kLegacyInfoAddress;
  // The address lies inside the information block, so offset is below its size; e.g. a 6-byte read
  // at the last information byte gets 1 byte and 5 zeros.
  const std::size_t available = std::min(length, legacyInformation_.size() - offset);
  std::copy_n(legacyInformation_.begin() + offset, available, bytes.begin());
  return bytes;
}

bool SimServo::acceptWrite(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  if (family_ == device::ServoFamily::Legacy)
    return acceptLegacyFrame(address, bytes);
  return writeKept(address, bytes);
}

// The legacy servo takes its block only as the checked frame; anything else is refused.
bool SimServo::acceptLegacyFrame(std::uint16_t address, std::span<const std::uint8_t> frame) {
  if (address != device::kLegacyFrameAddress || frame.size() != device::kLegacyFrameBytes ||
      frame.front() != device::kLegacyFrameLeadByte)
    return false;
  const auto block = frame.subspan(1, device::kLegacyFramedBlockBytes);
  // The checksum is the low byte of the block's sum: a block summing to 0x1234 needs a last frame
  // byte of 0x34.
  const auto sum = std::accumulate(block.begin(), block.end(), 0u);
  if (static_cast<std::uint8_t>(sum) != frame.back())
    return false;
  return writeKept(device::kLegacyBlockAddress, block);
}

}  // namespace servotune::sim
