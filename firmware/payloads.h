#pragma once

// The 22-byte payloads of the program command, before masking: an erase, or one Intel HEX
// data record with the checksum the boot loader must answer.

#include <array>
#include <cstdint>
#include <span>

#include "device/boot_protocol.h"
#include "firmware/random_bytes.h"

namespace servotune::firmware {

using BootPayload = std::array<std::uint8_t, device::kBootPayloadBytes>;
using EraseBytes = std::array<std::uint8_t, 2>;

// Random bytes throughout: the challenge that the boot loader's response masks.
BootPayload challengePayload(RandomBytes& random);
// The erase mark, the directive's two bytes, then filler.
BootPayload erasePayload(const EraseBytes& bytes, RandomBytes& random);

struct RecordPayload {
  BootPayload payload;
  std::uint8_t checksum;  // what the boot loader answers when it took the record whole
};

// pairs: the record line's byte pairs in order (count, address, type, data, checksum). The
// record mark and the pairs go into a 0xFF area; the expected checksum is the area's byte
// after the data, taken before filler covers the bytes after the data up to the payload's end.
RecordPayload recordPayload(std::span<const std::uint8_t> pairs, RandomBytes& random);

// Each payload byte XOR the mask byte at its place.
BootPayload masked(const BootPayload& payload, const BootPayload& mask);

}  // namespace servotune::firmware
