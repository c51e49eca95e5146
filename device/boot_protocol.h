#pragma once

// The servo boot loader's report protocol, reached through the adapter with the same 64-byte
// reports as every other command: byte 1 the boot command, byte 2 the payload length, the
// payload from byte 3. Replies carry their payload from byte 5, as every reply does.

#include <array>
#include <cstddef>
#include <cstdint>

namespace servotune::device {

constexpr std::uint8_t kBootCmdEnter = 0x80;
constexpr std::uint8_t kBootCmdChallenge = 0x81;
constexpr std::uint8_t kBootCmdProgram = 0x82;
constexpr std::uint8_t kBootCmdLeave = 0x83;

constexpr std::size_t kBootLengthByte = 2;
constexpr std::size_t kBootPayloadOffset = 3;
constexpr std::size_t kBootEnterPayloadBytes = 4;
constexpr std::size_t kBootPayloadBytes = 22;

// Fixed patterns that the enter and the leave command always carry, so that a stray report
// cannot start or end the boot loader.
constexpr std::array<std::uint8_t, kBootEnterPayloadBytes> kBootEnterGuard = {0x5A, 0xC3, 0x3C,
                                                                              0xA5};
constexpr std::array<std::uint8_t, 3> kBootLeaveGuard = {0xA5, 0x3C, 0xC3};

// Enter reply: four characters of version text, then the two bytes of the boot identity.
constexpr std::size_t kBootVersionBytes = 4;
constexpr std::size_t kBootIdentityBytes = 2;
constexpr std::size_t kBootEnterReplyBytes = kBootVersionBytes + kBootIdentityBytes;
constexpr char kBootVersionMark = 'V';

// Program command payloads: an erase starts with this byte, a record with the Intel HEX mark.
constexpr std::uint8_t kBootEraseMark = 0x0A;
constexpr std::uint8_t kBootRecordMark = ':';
// The boot loader answers an erase it carried out with this byte, a record with its checksum.
constexpr std::uint8_t kBootEraseDone = 0x55;

// Pause after the enter command while the boot loader starts; the only pause of an update.
constexpr int kBootEnterPauseMs = 5;
// An erase clears the servo's whole flash before it answers, which may take seconds; every other
// reply keeps the usual time-out.
constexpr int kBootEraseReplyTimeoutMs = 30000;

// Record payload, unmasked: the mark, the byte count LL, the address (high byte first), the
// record type, then as many data bytes as fit in the payload.
constexpr std::size_t kBootRecordCountByte = 1;
constexpr std::size_t kBootRecordAddressHighByte = 2;
constexpr std::size_t kBootRecordAddressLowByte = 3;
constexpr std::size_t kBootRecordTypeByte = 4;
constexpr std::size_t kBootRecordDataOffset = 5;
constexpr std::uint8_t kBootRecordTypeData = 0x00;

// The boot loader answers a leave it carried out with this byte; the update does not look at it.
constexpr std::uint8_t kBootLeaveDone = 0x55;

}  // namespace servotune::device
