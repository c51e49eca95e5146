/*
 * Carries the adapter protocol over the held HID device. exchange pairs one written report with
 * one read reply, and readMemory and writeMemory split a memory range into chunks that each go
 * through chunkExchange, which fills the shared command_ header and leaves the answer in reply_.
 * Without an adapter in state_ every exchange returns false.
 */
#include "device/transport.h"

#include <algorithm>

#include "device/protocol.h"

namespace servotune::device {

bool Transport::exchange(const Report& command, Report& reply) {
  // receive runs only after a successful send.
  return send(command) && receive(reply);
}

bool Transport::send(const Report& command) {
  HidDevice* adapter = state_.adapter.get();
  if (adapter == nullptr)
    return false;
  // Input still queued from an earlier command is dropped first, so the read that follows gets
  // this command's reply.
  adapter->dropPendingInput();
  return adapter->writeReport(command);
}

bool Transport::receive(Report& reply, int timeoutMs) {
  HidDevice* adapter = state_.adapter.get();
  return adapter != nullptr && adapter->readReport(reply, timeoutMs);
}

bool Transport::chunkExchange(std::uint8_t command, std::uint16_t address, std::size_t chunk) {
  clock_.sleepMs(kChunkPauseMs);
  command_[0] = kReportId;
  command_[kCommandByte] = command;
  // The address goes high byte first, e.g. 0x55A7 as 0x55 then 0xA7.
  command_[kAddressHighByte] = static_cast<std::uint8_t>(address >> 8);
  command_[kAddressLowByte] = static_cast<std::uint8_t>(address & 0xFF);
  command_[kLengthByte] = static_cast<std::uint8_t>(chunk);
  // A zero ack byte fails the chunk; readMemory checks the status byte as well.
  return exchange(command_, reply_) && reply_[kReplyAckByte] != 0;
}

bool Transport::readMemory(std::uint8_t command, std::uint16_t address, std::uint16_t length,
                           std::uint8_t* buffer) {
  std::size_t done = 0;
  while (done < length) {
    // E.g. 95 bytes go as 59 at address, then 36 at address + 59; a length of 0 sends nothing and
    // returns true.
    const std::size_t chunk = std::min<std::size_t>(length - done, kChunkMaxBytes);
    if (!chunkExchange(command, static_cast<std::uint16_t>(address + done), chunk))
      return false;
    if (reply_[kReplyStatusByte] != 0)
      return false;
    // Data starts at byte 5, so a full 59-byte chunk ends at the 64-byte report's last byte.
    std::copy_n(reply_.begin() + kDataOffset, chunk, buffer + done);
    done += chunk;
  }
  return true;
}

bool Transport::writeMemory(std::uint8_t command, std::uint16_t address, std::uint16_t length,
                            const std::uint8_t* data) {
  std::size_t done = 0;
  while (done < length) {
    const std::size_t chunk = std::min<std::size_t>(length - done, kChunkMaxBytes);
    // The data goes into command_ before chunkExchange writes the header around it.
    std::copy_n(data + done, chunk, command_.begin() + kDataOffset);
    if (!chunkExchange(command, static_cast<std::uint16_t>(address + done), chunk))
      return false;
    done += chunk;
  }
  return true;
}

}  // namespace servotune::device
