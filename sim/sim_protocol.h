#pragma once

// What the virtual adapter and servos answer beyond the layout of device/protocol.h: reply
// codes, the type-2 family code and the legacy servo's framed write.

#include <cstddef>
#include <cstdint>

namespace servotune::sim {

constexpr std::uint8_t kAckRefused = 0;
constexpr std::uint8_t kAckDone = 1;
constexpr std::uint8_t kStatusOk = 0;
constexpr std::uint8_t kStatusFault = 1;

constexpr std::uint8_t kFamilyCodeNone = 0;
constexpr std::uint8_t kFamilyCodeType2 = 2;

// Restore-defaults answers this data byte once the factory block is back.
constexpr std::uint8_t kRestoreDoneByte = 0xAA;

// The adapter takes modes 0 and 1 only; the status block is 32 bytes with the mode first.
constexpr std::uint8_t kAdapterModeHighest = 1;

// A legacy block goes back as a frame at 0x55A9: lead byte, block bytes 0..20, their sum.
constexpr std::uint16_t kLegacyFrameAddress = 0x55A9;
constexpr std::size_t kLegacyFrameBytes = 23;
constexpr std::uint8_t kLegacyFrameLeadByte = 0xA9;
constexpr std::size_t kLegacyFramedBlockBytes = 21;

}  // namespace servotune::sim
