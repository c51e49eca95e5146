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

constexpr std::uint16_t kAdapterModeAddress = 0x0100;
constexpr std::uint16_t kAdapterStatusBytes = 32;
constexpr std::uint8_t kAdapterModeReady = 1;

}  // namespace servotune::device
