#pragma once

// The legacy servo's 22-byte parameter block at servo address 0x55A7, and the 23-byte frame
// in which it goes back to the servo at 0x55A9.

#include <cstddef>
#include <cstdint>

#include "device/protocol.h"

namespace servotune::params::legacy {

constexpr std::size_t kBlockBytes = device::kLegacyBlockBytes;
constexpr std::uint16_t kBlockAddress = device::kLegacyBlockAddress;

constexpr std::size_t kDampingByte = 1;
constexpr std::size_t kSensitivityByte = 2;
constexpr std::uint8_t kSensitivityCodes[4] = {14, 28, 52, 78};
constexpr std::size_t kNeutralByte = 4;  // neutral + 240
constexpr int kNeutralBias = 240;
constexpr std::size_t kNeutralCompanionByte = 5;  // neutral + 47
constexpr int kNeutralCompanionBias = 47;
constexpr std::size_t kPwmByte = 6;
constexpr std::size_t kTravelCopyByte = 8;
constexpr std::size_t kTravelByte = 9;
constexpr std::size_t kSoftStartByte = 10;
constexpr std::uint8_t kSoftStartOn = 10;  // any value up to this reads as on
constexpr std::uint8_t kSoftStartOff = 255;

// Overload levels 1 to 3: PWM power (percent × 255 / 100) then time (units of 0.077 s).
constexpr std::size_t kLevelPwmBytes[3] = {12, 14, 16};
constexpr std::size_t kLevelTimeBytes[3] = {13, 15, 17};
constexpr double kLevelTimeUnitS = 0.077;
constexpr double kLevelTimePerS = 12.987012987012987;  // 1 / 0.077
constexpr double kLevelTimeNudgeS = 0.001;

constexpr std::size_t kFlagByte = 20;
constexpr std::uint8_t kFlagInversion = 0x01;
constexpr std::uint8_t kFlagFutaba = 0x10;
constexpr std::uint8_t kFlagLostHold = 0x20;

// The write frame; block byte 21 is not sent.
constexpr std::uint16_t kFrameAddress = device::kLegacyFrameAddress;
constexpr std::size_t kFrameBytes = device::kLegacyFrameBytes;
constexpr std::uint8_t kFrameLeadByte = device::kLegacyFrameLeadByte;
constexpr std::size_t kFramedBlockBytes = device::kLegacyFramedBlockBytes;

}  // namespace servotune::params::legacy
