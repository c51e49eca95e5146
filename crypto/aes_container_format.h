#pragma once

// The AES file container: a 16-byte header encrypted as one block on its own, then the plain
// data in CBC mode with its last block filled up with zero bytes. Only the plain length in the
// header says where the data ends.

#include <array>
#include <cstddef>
#include <cstdint>

namespace servotune::crypto {

inline constexpr std::size_t kContainerHeaderSizeBytes = 16;
// The plain length: 32-bit signed, little-endian.
inline constexpr std::size_t kContainerLengthOffsetBytes = 0;
inline constexpr std::size_t kContainerLengthSizeBytes = 4;
inline constexpr std::size_t kContainerFillerOffsetBytes = 4;
inline constexpr std::size_t kContainerFillerSizeBytes = 12;
// Decryption tests only this many filler bytes to turn away a wrong key or a foreign file.
inline constexpr std::size_t kContainerFillerCheckedBytes = 2;

// Fills the header after the length, so that a decrypted header shows whether the key fits.
inline constexpr std::uint8_t kContainerFillerByte = 0xA5;

// The data's CBC chain starts here, the same in every container, so the header needs no room
// for one. The first hex digits of pi's fraction: a value chosen to hide nothing.
inline constexpr std::array<std::uint8_t, 16> kContainerInitialChainBlock = {
    0x24, 0x3F, 0x6A, 0x88, 0x85, 0xA3, 0x08, 0xD3, 0x13, 0x19, 0x8A, 0x2E, 0x03, 0x70, 0x73, 0x44};

}  // namespace servotune::crypto
