#pragma once

// The adapter's report protocol: ids, report layout, command codes and pacing.

#include <cstdint>

namespace servotune::device {

constexpr std::uint16_t kAdapterVendorId = 0x0471;
constexpr std::uint16_t kAdapterProductId = 0x13AA;

constexpr std::uint8_t kReportId = 4;
constexpr std::size_t kCommandByte = 1;
constexpr std::size_t kAddressHighByte = 2;
constexpr std::size_t kAddressLowByte = 3;
constexpr std::size_t kLengthByte = 4;
constexpr std::size_t kDataOffset = 5;
constexpr std::size_t kChunkMaxBytes = 59;
constexpr int kChunkPauseMs = 25;

constexpr std::size_t kReplyAckByte = 1;
constexpr std::size_t kReplyStatusByte = 2;

constexpr std::uint8_t kCmdIdentify = 0x8A;
constexpr std::uint8_t kCmdMemoryRead = 0xCD;
constexpr std::uint8_t kCmdMemoryWrite = 0xCB;
constexpr std::uint8_t kCmdRestoreDefaults = 0x5A;
constexpr std::uint8_t kCmdAdapterStatus = 0x91;
constexpr std::uint8_t kCmdAdapterMode = 0x90;

// Identification exchange: the probe value goes where a chunk length would.
constexpr std::uint8_t kProbeShort = 4;
constexpr std::uint8_t kProbeLegacy = 254;
constexpr std::size_t kReplyFamilyByte = 5;
constexpr std::size_t kReplyVersionByte = 6;
constexpr std::uint8_t kFamilyCodeNone = 0;
constexpr std::uint8_t kFamilyCodeType2 = 2;
constexpr std::uint8_t kFamilyCodeType3 = 3;
constexpr std::uint8_t kFamilyCodeType4 = 4;
constexpr std::uint8_t kFamilyCodeLegacy = 0xA5;

// Restore-defaults answers this data byte on success.
constexpr std::uint8_t kRestoreDoneByte = 0xAA;

// The legacy servo's parameter block, and the frame in which it goes back: lead byte, block
// bytes 0..20, their sum modulo 256.
constexpr std::uint16_t kLegacyBlockAddress = 0x55A7;
constexpr std::uint16_t kLegacyBlockBytes = 22;
constexpr std::uint16_t kLegacyFrameAddress = 0x55A9;
constexpr std::size_t kLegacyFrameBytes = 23;
constexpr std::uint8_t kLegacyFrameLeadByte = 0xA9;
constexpr std::size_t kLegacyFramedBlockBytes = 21;

constexpr std::uint16_t kAdapterModeAddress = 0x0100;
constexpr std::uint16_t kAdapterStatusBytes = 32;
constexpr std::uint8_t kAdapterModeReady = 1;

}  // namespace servotune::device
