#pragma once

// Constants of the AES block layer.

#include <cstdint>

namespace servotune::crypto {

inline constexpr unsigned kAesBlockSizeBytes = 16;

// A context's direction mark is the block size combined with one of these bits.
inline constexpr unsigned kAesForEncryption = 1;
inline constexpr unsigned kAesForDecryption = 2;

// Rounds for a key of 16, 24 or 32 bytes: 10, 12 or 14.
inline constexpr unsigned aesRounds(unsigned keyLengthBytes) {
  return keyLengthBytes / 4 + 6;
}

inline constexpr bool isAesKeyLength(unsigned keyLengthBytes) {
  return keyLengthBytes == 16 || keyLengthBytes == 24 || keyLengthBytes == 32;
}

}  // namespace servotune::crypto
