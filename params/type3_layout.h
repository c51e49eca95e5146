#pragma once

// The type-3 servo's 95-byte parameter block at servo address 0. Two-byte fields are
// big-endian; bytes not named here belong to the servo and pass through untouched.

#include <cstddef>
#include <cstdint>

namespace servotune::params::type3 {

constexpr std::size_t kBlockBytes = 95;
constexpr std::uint16_t kBlockAddress = 0;

constexpr std::size_t kPpmUpperLimitWord = 0;  // in ticks of 8/49 µs
constexpr std::size_t kPpmLowerLimitWord = 2;
constexpr std::size_t kTravelByte = 4;
constexpr std::size_t kTravelCopyByte = 5;
constexpr std::size_t kNeutralByte = 6;  // neutral + 128
constexpr int kNeutralBias = 128;
constexpr std::size_t kSensitivityByte = 12;  // high nibble = sensitivity + 1
constexpr std::size_t kFlagByte = 37;
constexpr std::size_t kDisplaySelectorByte = 38;
constexpr std::uint8_t kDisplaySecondSetBit = 0x40;

// Four parameter sets, each a damping word and a PWM-power byte; set 4 runs 20 steps lower.
constexpr std::size_t kDampingWords[4] = {10, 39, 41, 43};
constexpr std::size_t kPwmBytes[4] = {18, 19, 17, 15};
constexpr int kSet4PwmOffset = 20;

// Overload levels 1 to 3: PWM power (percent × 255 / 100) then time (units of 0.102 s).
constexpr std::size_t kLevelPwmBytes[3] = {53, 55, 57};
constexpr std::size_t kLevelTimeBytes[3] = {54, 56, 58};
constexpr double kLevelTimeUnitS = 0.102;
constexpr double kLevelTimePerS = 9.803921568627452;  // 1 / 0.102
// Lifts a decoded time clear of the truncation, so that it encodes back to its own byte;
// too small to move any time with one decimal.
constexpr double kLevelTimeNudgeS = 0.001;

// Flag byte bits.
constexpr std::uint8_t kFlagInversionTwin = 0x01;  // toggled whenever inversion changes
constexpr std::uint8_t kFlagInversion = 0x02;
constexpr std::uint8_t kFlagSanwa = 0x04;
constexpr std::uint8_t kFlagFutaba = 0x08;
constexpr std::uint8_t kFlagSoftStart = 0x10;
constexpr std::uint8_t kFlagLostNeutral = 0x20;
constexpr std::uint8_t kFlagLostHold = 0x40;
constexpr std::uint8_t kFlagOverload = 0x80;

// Pulse-width limits of the input signal, upper then lower, in ticks of 8/49 µs.
struct PpmLimits {
  std::uint16_t upper;
  std::uint16_t lower;
};
constexpr PpmLimits kFutabaLimits = {6431, 2756};       // 450..1050 µs
constexpr PpmLimits kSanwaLimits = {2878, 796};         // 130..470 µs
constexpr PpmLimits kRangeLimits[3] = {{15312, 3062},   // 500..2500 µs
                                       {12862, 5512},   // 900..2100 µs
                                       {11637, 6737}};  // 1100..1900 µs
constexpr double kMicrosecondsPerTick = 8.0 / 49.0;
constexpr float kWideRangeAboveUs = 2450;
constexpr float kMiddleRangeAboveUs = 2005;

}  // namespace servotune::params::type3
