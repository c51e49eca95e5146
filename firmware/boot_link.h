#pragma once

// The boot loader's commands over the adapter: a command report in the boot layout (command
// code, payload length, payload), then one reply whose payload the caller takes. Nothing is
// sent or read while no adapter is connected.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "device/boot_protocol.h"
#include "device/clock.h"
#include "device/program_state.h"
#include "device/transport.h"
#include "firmware/payloads.h"

namespace servotune::firmware {

using EnterReply = std::array<std::uint8_t, device::kBootEnterReplyBytes>;

class BootLink {
 public:
  BootLink(device::ProgramState& state, device::Transport& transport, device::Clock& clock)
      : state_(state), transport_(transport), clock_(clock) {}

  // The enter guard; after the pause the boot loader needs to start, its version text and
  // boot identity. Nothing when no valid reply came.
  std::optional<EnterReply> enter();
  // One command with a 22-byte payload; fills reply with the start of the reply's payload.
  // False, and reply as it was, when nothing was sent or no valid reply came within
  // replyTimeoutMs.
  bool command(std::uint8_t code, const BootPayload& payload, std::span<std::uint8_t> reply,
               int replyTimeoutMs = device::kReportReadTimeoutMs);
  // The leave command with its guard; its one-byte reply is read and not looked at.
  void leave();
  // The adapter mode command (only its first three bytes set); the reply is not looked at.
  void setAdapterMode(std::uint8_t mode);

 private:
  bool send(std::uint8_t code, std::span<const std::uint8_t> payload);
  bool receive(std::span<std::uint8_t> reply, int timeoutMs = device::kReportReadTimeoutMs);

  device::ProgramState& state_;
  device::Transport& transport_;
  device::Clock& clock_;
};

}  // namespace servotune::firmware
