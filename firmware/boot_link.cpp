/*
 * Builds boot loader command reports and reads their replies through the transport, each gated on
 * state_.adapterConnected. enter, command and leave all go through send and then receive, while
 * setAdapterMode sends one exchange in the ordinary command layout.
 */
#include "firmware/boot_link.h"

#include <algorithm>

#include "device/protocol.h"

namespace servotune::firmware {

using device::Report;

bool BootLink::send(std::uint8_t code, std::span<const std::uint8_t> payload) {
  if (!state_.adapterConnected)
    return false;
  Report command{};
  command[0] = device::kReportId;
  command[device::kCommandByte] = code;
  command[device::kBootLengthByte] = static_cast<std::uint8_t>(payload.size());
  std::copy(payload.begin(), payload.end(), command.begin() + device::kBootPayloadOffset);
  return transport_.send(command);
}

bool BootLink::receive(std::span<std::uint8_t> reply, int timeoutMs) {
  Report report{};
  // A reply counts only when its ack byte is nonzero and its status byte is zero; otherwise reply
  // stays untouched, as command's false result promises.
  if (!state_.adapterConnected || !transport_.receive(report, timeoutMs) ||
      report[device::kReplyAckByte] == 0 || report[device::kReplyStatusByte] != 0)
    return false;
  // Exactly reply.size() bytes are copied from the data offset, so a one-byte span takes only the
  // first payload byte.
  std::copy_n(report.begin() + device::kDataOffset, reply.size(), reply.begin());
  return true;
}

std::optional<EnterReply> BootLink::enter() {
  // A report that never went out has no reply to wait for.
  if (!send(device::kBootCmdEnter, device::kBootEnterGuard))
    return std::nullopt;
  clock_.sleepMs(device::kBootEnterPauseMs);
  EnterReply reply{};
  if (!receive(reply))
    return std::nullopt;
  return reply;
}

bool BootLink::command(std::uint8_t code, const BootPayload& payload, std::span<std::uint8_t> reply,
                       int replyTimeoutMs) {
  return send(code, payload) && receive(reply, replyTimeoutMs);
}

void BootLink::leave() {
  BootPayload payload{};
  std::copy(device::kBootLeaveGuard.begin(), device::kBootLeaveGuard.end(), payload.begin());
  std::uint8_t ignored = 0;
  command(device::kBootCmdLeave, payload, {&ignored, 1});
}

void BootLink::setAdapterMode(std::uint8_t mode) {
  if (!state_.adapterConnected)
    return;
  Report command{};
  command[0] = device::kReportId;
  command[device::kCommandByte] = device::kCmdAdapterMode;
  command[device::kAddressHighByte] = mode;  // where a transaction puts its address high byte
  Report ignored{};
  transport_.exchange(command, ignored);
}

}  // namespace servotune::firmware
