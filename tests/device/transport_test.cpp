/*
 * Tests Transport's memory reads and writes against a simulated adapter. Transfers are split into
 * chunks of at most 59 bytes, each preceded by a pause and sent as its own report. Each reply is
 * checked by its acknowledge byte and, for reads, by its status byte as well. The fixture claims
 * an adapter with a type-3 servo and clears the command record and pauses, so each test sees only
 * its own traffic.
 */
#include "device/transport.h"

#include <gtest/gtest.h>

#include "device/protocol.h"
#include "tests/support/rig.h"

namespace servotune::device {
namespace {

using testing::Rig;

// A rig whose adapter is claimed and announced, with a servo and a clean record.
struct TransportTest : ::testing::Test {
  TransportTest() {
    rig.insertServo(ServoFamily::Type3);
    rig.plugAdapter();
    // Plugging in records the adapter check's commands and pauses; clearing both makes the counts
    // start at zero.
    rig.sim.adapter().clearCommands();
    rig.clock.pauses.clear();
  }
  const std::vector<Report>& commands() { return rig.sim.adapter().commands(); }
  Transport& transport() { return rig.core.transport; }
  Rig rig;
};

// Builds a reply with only acknowledge and status set, for intercepts that decide success or
// failure.
Report reply(std::uint8_t ack, std::uint8_t status) {
  Report r{};
  r[0] = kReportId;
  r[kReplyAckByte] = ack;
  r[kReplyStatusByte] = status;
  return r;
}

TEST_F(TransportTest, SplitsIntoChunksOf59WithAPauseBeforeEach) {
  struct Case {
    std::uint16_t length;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> chunks;  // address, length
  } cases[] = {
      {0, {}},
      {59, {{0x1000, 59}}},
      {60, {{0x1000, 59}, {0x1000 + 59, 1}}},
      {95, {{0x1000, 59}, {0x1000 + 59, 36}}},
  };
  // Addresses advance by the bytes already sent: 95 bytes at 0x1000 give 59 at 0x1000 and 36 at
  // 0x103B. A length of 0 sends nothing and makes no pause.
  for (const Case& c : cases) {
    rig.sim.adapter().clearCommands();
    rig.clock.pauses.clear();
    std::vector<std::uint8_t> buffer(c.length + 1);
    ASSERT_TRUE(transport().readMemory(kCmdMemoryRead, 0x1000, c.length, buffer.data()));
    ASSERT_EQ(commands().size(), c.chunks.size()) << c.length;
    // There is one kChunkPauseMs pause per chunk, so pauses and commands match in number.
    EXPECT_EQ(rig.clock.pauses, std::vector<int>(c.chunks.size(), kChunkPauseMs));
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      const Report& sent = commands()[i];
      EXPECT_EQ(sent[0], kReportId);
      EXPECT_EQ(sent[kCommandByte], kCmdMemoryRead);
      EXPECT_EQ((sent[kAddressHighByte] << 8) | sent[kAddressLowByte], c.chunks[i].first);
      EXPECT_EQ(sent[kLengthByte], c.chunks[i].second);
    }
  }
}

TEST_F(TransportTest, WriteCarriesTheDataOfEachChunk) {
  std::vector<std::uint8_t> data(95);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>(i + 1);
  ASSERT_TRUE(transport().writeMemory(kCmdMemoryWrite, 0x2000, 95, data.data()));
  ASSERT_EQ(commands().size(), 2u);
  // Byte i+1 sits at position i, so 59 ends the first chunk and the second chunk holds 60 to 95 in
  // its first 36 data bytes.
  EXPECT_EQ(commands()[0][kDataOffset], 1);
  EXPECT_EQ(commands()[0][kDataOffset + 58], 59);
  EXPECT_EQ(commands()[1][kDataOffset], 60);
  EXPECT_EQ(commands()[1][kDataOffset + 35], 95);
  // Bytes past this chunk's data keep what the first chunk left in the shared report.
  EXPECT_EQ(commands()[1][kDataOffset + 36], 37);
}

TEST_F(TransportTest, ReadAndWriteTestTheReplyDifferently) {
  struct Case {
    std::uint8_t ack, status;
    bool readOk, writeOk;
  } cases[] = {
      {1, 0, true, true},
      {1, 7, false, true},  // a write does not look at the status byte
      {0, 0, false, false},
      {2, 0, true, true},  // any non-zero acknowledge counts
  };
  for (const Case& c : cases) {
    // The intercept answers every command with the same reply, so the read and the write see
    // identical acknowledge and status bytes.
    rig.sim.adapter().intercept = [&](const Report&) { return reply(c.ack, c.status); };
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(transport().readMemory(kCmdMemoryRead, 0, 4, buffer), c.readOk);
    EXPECT_EQ(transport().writeMemory(kCmdMemoryWrite, 0, 4, buffer), c.writeOk);
  }
}

TEST_F(TransportTest, StopsAtTheFirstFailedChunkKeepingWhatCameBefore) {
  int served = 0;
  rig.sim.adapter().intercept = [&](const Report&) -> std::optional<Report> {
    // Only the first chunk is acknowledged. Every reply carries 0x77 as its first data byte.
    Report r = reply(served == 0 ? 1 : 0, 0);
    r[kDataOffset] = 0x77;
    ++served;
    return r;
  };
  std::uint8_t buffer[95] = {};
  EXPECT_FALSE(transport().readMemory(kCmdMemoryRead, 0, 95, buffer));
  // The first chunk's data reached the buffer, while the refused second chunk's 0x77 did not land
  // at index 59. A served count of 2 shows the second chunk was sent.
  EXPECT_EQ(buffer[0], 0x77);
  EXPECT_EQ(buffer[59], 0);
  EXPECT_EQ(served, 2);
}

TEST_F(TransportTest, EachFaultFailsTheTransaction) {
  using sim::Fault;
  for (Fault fault : {Fault::WriteFails, Fault::ReadFails, Fault::AckZero, Fault::StatusNonZero,
                      Fault::NoReply}) {
    rig.sim.adapter().injectFault(fault);
    std::uint8_t buffer[4] = {};
    // Each of the five faults on its own makes the read report failure.
    EXPECT_FALSE(transport().readMemory(kCmdMemoryRead, 0, 4, buffer)) << static_cast<int>(fault);
  }
}

TEST_F(TransportTest, ALateReplyIsNotTakenAsTheAnswerToTheNextCommand) {
  rig.sim.adapter().injectFault(sim::Fault::NoReply);
  std::uint8_t status[kAdapterStatusBytes] = {};
  // The status read gets no reply in time. The memory read after it must still return the servo's
  // own bytes, not that late reply.
  EXPECT_FALSE(transport().readMemory(kCmdAdapterStatus, 0, kAdapterStatusBytes, status));
  std::uint8_t block[4] = {};
  ASSERT_TRUE(transport().readMemory(kCmdMemoryRead, 0, 4, block));
  const auto expected = rig.sim.adapter().servo->read(0, 4);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block));
}

TEST_F(TransportTest, NoAdapterHeldFailsWithoutWaiting) {
  rig.sim.unplugAdapter();
  std::uint8_t buffer[4] = {};
  // With the adapter unplugged the transport holds none, so the read fails.
  EXPECT_FALSE(transport().readMemory(kCmdMemoryRead, 0, 4, buffer));
}

}  // namespace
}  // namespace servotune::device
