#pragma once

// The type-4 servo's 95-byte parameter block at servo address 0: the editor owns three
// fields; every other byte belongs to the servo and passes through untouched.

#include <cstddef>
#include <cstdint>

namespace servotune::params::type4 {

constexpr std::size_t kBlockBytes = 95;
constexpr std::uint16_t kBlockAddress = 0;

constexpr std::size_t kPwmByte = 18;
constexpr std::size_t kFlagByte = 37;
constexpr std::uint8_t kFlagInversionTwin = 0x01;  // toggled whenever inversion changes
constexpr std::uint8_t kFlagInversion = 0x02;
constexpr std::size_t kProtectionTimeByte = 54;  // tenths of a second

}  // namespace servotune::params::type4
