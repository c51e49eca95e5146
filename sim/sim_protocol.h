#pragma once

// What the virtual adapter and servos answer beyond the layout of device/protocol.h: reply
// codes and the modes the adapter takes.

#include <cstddef>
#include <cstdint>

#include "device/hid.h"
#include "device/protocol.h"

namespace servotune::sim {

constexpr std::uint8_t kAckRefused = 0;
constexpr std::uint8_t kAckDone = 1;
constexpr std::uint8_t kStatusOk = 0;
constexpr std::uint8_t kStatusFault = 1;

// A reply that says the command was carried out.
inline void acknowledge(device::Report& reply) {
  reply[device::kReplyAckByte] = kAckDone;
  reply[device::kReplyStatusByte] = kStatusOk;
}

// The adapter takes modes 0 and 1 only; the status block is 32 bytes with the mode first.
constexpr std::uint8_t kAdapterModeHighest = 1;

}  // namespace servotune::sim
