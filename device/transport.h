#pragma once

// Command/reply exchanges with the adapter: one 64-byte command report out, one reply in.

#include <cstdint>

#include "device/clock.h"
#include "device/program_state.h"

namespace servotune::device {

class Transport {
 public:
  Transport(ProgramState& state, Clock& clock) : state_(state), clock_(clock) {}

  // Reads length bytes from the servo memory at address, in chunks of at most 59 bytes,
  // pausing 25 ms before each. False at the first failed chunk; earlier chunks stay copied.
  bool readMemory(std::uint8_t command, std::uint16_t address, std::uint16_t length,
                  std::uint8_t* buffer);
  // Writes length bytes from data to the servo memory at address, chunked the same way.
  bool writeMemory(std::uint8_t command, std::uint16_t address, std::uint16_t length,
                   const std::uint8_t* data);
  // One raw exchange with the held adapter: drops stale input, writes, reads with time-out.
  bool exchange(const Report& command, Report& reply);
  // The two halves of an exchange, for a device that needs a pause between them, or longer than
  // the usual time-out for its reply.
  bool send(const Report& command);
  bool receive(Report& reply, int timeoutMs = kReportReadTimeoutMs);

 private:
  bool chunkExchange(std::uint8_t command, std::uint16_t address, std::size_t chunk);

  ProgramState& state_;
  Clock& clock_;
  // Shared by every transaction: bytes a chunk does not set keep what an earlier command
  // left there.
  Report command_{};
  Report reply_{};
};

}  // namespace servotune::device
