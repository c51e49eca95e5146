/*
 * Answers the servo commands the adapter passes on, for a servo that may be absent or whose
 * firmware an erase has removed. answerServoCommand treats such a servo as none: identification is
 * still acknowledged but names no family, and the other commands are left unacknowledged. Each
 * helper fills the reply only once its checks pass, and a command refused on the way leaves the
 * reply as the caller built it.
 */
#include "sim/servo_commands.h"

#include <algorithm>
#include <span>

#include "device/protocol.h"
#include "sim/sim_protocol.h"

namespace servotune::sim {
namespace {

using device::Report;

std::uint16_t addressOf(const Report& command) {
  // The address is big-endian: high byte 0x12 and low byte 0x34 give 0x1234.
  return static_cast<std::uint16_t>(command[device::kAddressHighByte] << 8 |
                                    command[device::kAddressLowByte]);
}

// A legacy servo answers only the probe it listens for; to any other it names no family.
void identify(const SimServo* servo, const Report& command, Report& reply) {
  // Acknowledged before any check, so an absent or silent servo still answers, only without family
  // and version.
  acknowledge(reply);
  if (!servo)
    return;
  // A legacy servo stays silent to any probe but its own, so a poll with another probe finds no
  // family there.
  if (servo->family() == device::ServoFamily::Legacy &&
      command[device::kLengthByte] != device::kProbeLegacy)
    return;
  reply[device::kReplyFamilyByte] = servo->familyCode();
  std::copy(servo->version().begin(), servo->version().end(),
            reply.begin() + device::kReplyVersionByte);
}

void readMemory(const SimServo& servo, const Report& command, Report& reply) {
  const std::size_t length = command[device::kLengthByte];
  // A length past the chunk limit gets no data and no acknowledge.
  if (length > device::kChunkMaxBytes)
    return;
  const auto bytes = servo.answerRead(addressOf(command), length);
  std::copy(bytes.begin(), bytes.end(), reply.begin() + device::kDataOffset);
  acknowledge(reply);
}

void writeMemory(SimServo& servo, const Report& command, Report& reply) {
  const std::size_t length = command[device::kLengthByte];
  if (length > device::kChunkMaxBytes)
    return;
  const std::span<const std::uint8_t> data(command.data() + device::kDataOffset, length);
  // A write the servo refuses leaves the reply unacknowledged, so the programmer sees it failed.
  if (servo.acceptWrite(addressOf(command), data))
    acknowledge(reply);
}

void restoreDefaults(SimServo& servo, Report& reply) {
  // A failed restore gets neither the acknowledge nor the done byte.
  if (!servo.restoreDefaults())
    return;
  acknowledge(reply);
  reply[device::kDataOffset] = device::kRestoreDoneByte;
}

}  // namespace

bool isServoCommand(std::uint8_t command) {
  return command == device::kCmdIdentify || command == device::kCmdMemoryRead ||
         command == device::kCmdMemoryWrite || command == device::kCmdRestoreDefaults;
}

void answerServoCommand(std::optional<SimServo>& servo, const Report& command, Report& reply) {
  // A servo whose firmware is gone stays in the optional but is treated exactly as an empty
  // socket.
  SimServo* running = servo && servo->bootLoader().firmwareRuns() ? &*servo : nullptr;
  const std::uint8_t code = command[device::kCommandByte];
  if (code == device::kCmdIdentify) {
    identify(running, command, reply);
    return;
  }
  // Without a running servo, read, write and restore go unanswered beyond the bare reply.
  if (running == nullptr)
    return;
  if (code == device::kCmdMemoryRead)
    readMemory(*running, command, reply);
  else if (code == device::kCmdMemoryWrite)
    writeMemory(*running, command, reply);
  else if (code == device::kCmdRestoreDefaults)
    restoreDefaults(*running, reply);
}

}  // namespace servotune::sim
