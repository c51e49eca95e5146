/*
 * Base fixture for tests that talk raw reports to a simulated adapter. The constructor plugs the
 * adapter into a SimController on a RecordingClock and claims it by the adapter ids. exchange
 * writes one report and, only if the write succeeded, reads one reply with the program's read
 * timeout. command builds a request and Exchange names the reply bytes.
 */
#pragma once

// A plugged-in virtual adapter, claimed the way the program claims it, and helpers that
// speak raw command reports to it.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "device/clock.h"
#include "device/protocol.h"
#include "sim/sim_controller.h"

namespace servotune::sim::testing {

// Report id, command code, address high byte then low byte, length, then data from kDataOffset;
// the other bytes stay zero. Address 0x0100 gives high byte 0x01 and low byte 0x00.
inline device::Report command(std::uint8_t code, std::uint16_t address, std::uint8_t length,
                              std::span<const std::uint8_t> data = {}) {
  device::Report report{};
  report[0] = device::kReportId;
  report[device::kCommandByte] = code;
  report[device::kAddressHighByte] = static_cast<std::uint8_t>(address >> 8);
  report[device::kAddressLowByte] = static_cast<std::uint8_t>(address & 0xFF);
  report[device::kLengthByte] = length;
  std::copy(data.begin(), data.end(), report.begin() + device::kDataOffset);
  return report;
}

struct Exchange {
  bool written = false;
  bool read = false;
  device::Report reply{};

  std::uint8_t ack() const { return reply[device::kReplyAckByte]; }
  std::uint8_t status() const { return reply[device::kReplyStatusByte]; }
  std::uint8_t data(std::size_t i) const { return reply[device::kDataOffset + i]; }
};

class SimRig : public ::testing::Test {
 protected:
  SimRig() {
    controller.plugAdapter();
    device = controller.checkOutById(device::kAdapterVendorId, device::kAdapterProductId);
  }

  SimAdapter& adapter() { return controller.adapter(); }

  Exchange exchange(const device::Report& report) {
    // written and read stay false on failure, so tests can tell which half failed, and reply stays
    // zeroed when nothing was read.
    Exchange result;
    result.written = device->writeReport(report);
    if (result.written)
      result.read = device->readReport(result.reply, device::kReportReadTimeoutMs);
    return result;
  }

  // Reads length bytes through 0xCD in chunks of at most 59, as the transport does.
  std::vector<std::uint8_t> readMemory(std::uint16_t address, std::size_t length) {
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < length) {
      // For 95 bytes from 0: chunks of 59 at 0 and 36 at 59. A failed chunk is only reported, and
      // its reply bytes are still appended, so the loop always ends.
      const auto chunk = std::min(length - bytes.size(), device::kChunkMaxBytes);
      const auto at = static_cast<std::uint16_t>(address + bytes.size());
      const Exchange done =
          exchange(command(device::kCmdMemoryRead, at, static_cast<std::uint8_t>(chunk)));
      EXPECT_TRUE(done.read && done.ack() == 1 && done.status() == 0) << "chunk at " << at;
      bytes.insert(bytes.end(), done.reply.begin() + device::kDataOffset,
                   done.reply.begin() + device::kDataOffset + chunk);
    }
    return bytes;
  }

  device::RecordingClock clock;
  // Declared after clock, which it is built from; device comes after controller, so it is
  // destroyed first.
  SimController controller{clock};
  std::unique_ptr<device::HidDevice> device;
};

}  // namespace servotune::sim::testing
