#pragma once

// Two-byte block fields, high byte at the lower offset.

#include <cstddef>
#include <cstdint>
#include <span>

namespace servotune::params {

inline std::uint16_t readWord(std::span<const std::uint8_t> block, std::size_t offset) {
  return static_cast<std::uint16_t>((block[offset] << 8) | block[offset + 1]);
}

inline void writeWord(std::span<std::uint8_t> block, std::size_t offset, int value) {
  block[offset] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  block[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace servotune::params
