/*
 * Simulates a servo's boot loader for four commands. Enter checks a guard, resets the session and
 * returns version and identity; challenge answers with pseudo-random bytes and keeps their XOR
 * with the challenge as the mask that unmasks each later program payload. Program either erases
 * the flash or writes one data record, mirroring each change into the non-volatile store when one
 * is set; leave closes the session and sets the firmware running again only after an erase
 * followed by a written record. Stage tracks the session and Run the flash work inside it.
 */
#include "sim/boot_loader.h"

#include <algorithm>
#include <numeric>

#include "device/protocol.h"
#include "sim/sim_protocol.h"

namespace servotune::sim {
namespace {

using device::Report;

// Every simulated servo answers the same challenges with the same responses.
constexpr std::uint_fast32_t kResponseSeed = 0x5E7'0B00;
constexpr std::uint8_t kErasedByte = 0xFF;
constexpr std::size_t kFactoryPatternModulus = 251;
constexpr std::size_t kRecordMaxDataBytes =
    device::kBootPayloadBytes - device::kBootRecordDataOffset;

void answerByte(Report& reply, std::uint8_t value) {
  acknowledge(reply);
  reply[device::kDataOffset] = value;
}

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> payload, const std::array<std::uint8_t, N>& guard) {
  return payload.size() >= N && std::equal(guard.begin(), guard.end(), payload.begin());
}

}  // namespace

bool isBootCommand(std::uint8_t command) {
  return command == device::kBootCmdEnter || command == device::kBootCmdChallenge ||
         command == device::kBootCmdProgram || command == device::kBootCmdLeave;
}

SimBootLoader::SimBootLoader() : flash_(kFlashBytes), random_(kResponseSeed) {
  for (std::size_t address = 0; address < flash_.size(); ++address)
    flash_[address] = static_cast<std::uint8_t>(address % kFactoryPatternModulus);
}

int SimBootLoader::answer(const Report& command, Report& reply) {
  const std::uint8_t code = command[device::kCommandByte];
  const std::size_t length = command[device::kBootLengthByte];
  // Enter has its own payload length; any command with a wrong length leaves the reply untouched.
  const std::size_t expected =
      code == device::kBootCmdEnter ? device::kBootEnterPayloadBytes : device::kBootPayloadBytes;
  if (length != expected)
    return 0;
  const Payload payload(command.data() + device::kBootPayloadOffset, length);
  if (code == device::kBootCmdEnter)
    enter(payload, reply);
  else if (code == device::kBootCmdChallenge)
    challenge(payload, reply);
  else if (code == device::kBootCmdProgram)
    return program(payload, reply);
  else if (code == device::kBootCmdLeave)
    leave(payload, reply);
  // Only program reports work time; every other path returns 0.
  return 0;
}

void SimBootLoader::enter(Payload payload, Report& reply) {
  if (!startsWith(payload, device::kBootEnterGuard))
    return;
  stage_ = Stage::Entered;
  run_ = Run::None;
  mask_.fill(0);
  acknowledge(reply);
  auto out = reply.begin() + device::kDataOffset;
  out = std::copy(settings_.version.begin(), settings_.version.end(), out);
  std::copy(settings_.identity.begin(), settings_.identity.end(), out);
}

void SimBootLoader::challenge(Payload payload, Report& reply) {
  if (stage_ == Stage::Idle)
    return;
  acknowledge(reply);
  for (std::size_t i = 0; i < mask_.size(); ++i) {
    const auto response = static_cast<std::uint8_t>(random_() >> 8);
    reply[device::kDataOffset + i] = response;
    // Challenge 0x12 with response 0x34 gives mask 0x26; program XORs each byte with it again.
    mask_[i] = payload[i] ^ response;
  }
  stage_ = Stage::Unlocked;
}

int SimBootLoader::program(Payload masked, Report& reply) {
  if (stage_ != Stage::Unlocked)
    return 0;
  // The length check in answer makes masked exactly fill this array.
  std::array<std::uint8_t, device::kBootPayloadBytes> payload{};
  std::transform(masked.begin(), masked.end(), mask_.begin(), payload.begin(),
                 [](std::uint8_t byte, std::uint8_t mask) { return byte ^ mask; });
  int workMs = 0;
  if (payload[0] == device::kBootEraseMark) {
    erase(reply);
    workMs = settings_.eraseMs;
  } else if (payload[0] == device::kBootRecordMark) {
    writeRecord(payload, reply);
  }
  // Any refused reply drops erase progress, so a later leave keeps the firmware stopped.
  if (reply[device::kReplyAckByte] == kAckRefused)
    run_ = Run::None;
  return workMs;
}

// The firmware is gone before the flash is erased: a servo that stops halfway is never one whose
// old firmware runs on an erased flash.
void SimBootLoader::erase(Report& reply) {
  if (!keepFirmwareGone(true))
    return;
  firmwareRuns_ = false;
  std::vector<std::uint8_t> erased(flash_.size(), kErasedByte);
  // The store takes the erased image before flash_ does, so a failed store keeps the old bytes
  // while the firmware stays marked gone.
  if (nonVolatile_ && !nonVolatile_->keepFlash(erased))
    return;
  flash_ = std::move(erased);
  run_ = Run::Erased;
  answerByte(reply, device::kBootEraseDone);
}

bool SimBootLoader::keepFirmwareGone(bool gone) {
  return !nonVolatile_ || nonVolatile_->keepFirmwareGone(gone);
}

void SimBootLoader::writeRecord(const std::array<std::uint8_t, device::kBootPayloadBytes>& record,
                                Report& reply) {
  if (record[device::kBootRecordTypeByte] != device::kBootRecordTypeData)
    return;
  const std::size_t count = record[device::kBootRecordCountByte];
  // High byte 0x12 and low 0x34 address 0x1234; records running past the flash end get no answer.
  const std::size_t address =
      record[device::kBootRecordAddressHighByte] << 8 | record[device::kBootRecordAddressLowByte];
  const std::size_t received = std::min(count, kRecordMaxDataBytes);
  if (address + received > flash_.size())
    return;
  const auto data = record.begin() + device::kBootRecordDataOffset;
  const auto at = flash_.begin() + static_cast<std::ptrdiff_t>(address);
  // The old bytes let a failed store write roll flash_ back, so memory matches the store again.
  const std::vector<std::uint8_t> before(at, at + static_cast<std::ptrdiff_t>(received));
  std::copy(data, data + received, at);
  if (nonVolatile_ && !nonVolatile_->keepFlashChange(flash_, address, received)) {
    std::copy(before.begin(), before.end(), at);
    return;
  }
  // Only a record after an erase advances the run; without an erase, leave cannot restart the
  // firmware.
  if (run_ == Run::Erased)
    run_ = Run::Written;
  // Everything after the mark that the checksum covers: count, address, type and data.
  const unsigned sum =
      std::accumulate(record.begin() + device::kBootRecordCountByte, data + received, 0u);
  // Two's complement of the low byte: a sum of 0x1A3 gives 0x5D, so covered bytes plus checksum
  // add to 0 mod 256.
  answerByte(reply, static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
}

void SimBootLoader::leave(Payload payload, Report& reply) {
  if (stage_ == Stage::Idle || !startsWith(payload, device::kBootLeaveGuard))
    return;
  stage_ = Stage::Idle;
  mask_.fill(0);
  // The store must accept the firmware as back before it runs.
  if (run_ == Run::Written && keepFirmwareGone(false))
    firmwareRuns_ = true;
  run_ = Run::None;
  answerByte(reply, device::kBootLeaveDone);
}

}  // namespace servotune::sim
