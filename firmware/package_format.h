#pragma once

// The firmware package: an AES file container whose plain content is single-byte text lines.
// Line 0 is the header; any line may be an erase directive or an Intel HEX data record.
// Character indexes here count from 0 (the first character of a line is index 0).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/boot_protocol.h"

namespace servotune::firmware {

// Every package header carries this character somewhere; a header without it is no header.
constexpr char kHeaderMarker = '#';

// Header line: the two boot identity bytes as hex pairs, then the model tag.
constexpr std::size_t kHeaderIdentityIndex = 1;
constexpr std::size_t kModelTagIndex = 5;
constexpr std::size_t kModelTagChars = 8;

// A line holding this character anywhere is an erase directive; its two bytes sit where the
// header's boot identity does.
constexpr char kEraseDirectiveMark = '$';
constexpr std::size_t kEraseBytesIndex = kHeaderIdentityIndex;

// A data record holds the Intel HEX mark anywhere and the data record type at index 7.
constexpr char kRecordMark = ':';
constexpr std::size_t kRecordTypeIndex = 7;
constexpr std::string_view kDataRecordType = "00";
// A record's byte pairs start right after its mark's place.
constexpr std::size_t kRecordPairsIndex = 1;
// Count, two address bytes and type before the data; the checksum after it.
constexpr std::size_t kRecordHeadBytes = 4;
constexpr std::size_t kRecordChecksumBytes = 1;

// A record payload is assembled in an area of this size whose unset bytes are 0xFF.
constexpr std::size_t kRecordAreaBytes = 64;
constexpr std::uint8_t kRecordAreaBlank = 0xFF;
// One program payload carries the mark, the record head and at most this many data bytes whole.
constexpr std::size_t kRecordMaxDataBytes = device::kBootPayloadBytes - 1 - kRecordHeadBytes;
// A record's 16-bit address reaches this far: data running past the top has nowhere to go.
constexpr std::size_t kRecordAddressSpaceBytes = 0x10000;

// Packages are small (a 64 KiB firmware is about 200 KB of text); anything far larger is no
// package.
constexpr std::size_t kPackageMaxBytes = 16 * 1024 * 1024;

}  // namespace servotune::firmware
