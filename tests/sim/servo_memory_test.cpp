/*
 * Tests the simulated servo's memory, both as the factory makes it and as commands reach it
 * through the adapter. Types 2, 3 and 4 keep a 95-byte parameter block with name, manufacture date
 * and version at fixed offsets, written and read in chunks. The legacy family answers its
 * information and a 22-byte block at their own addresses, and it takes a block only as a framed,
 * summed write. Restore defaults copies the factory block back for both kinds and answers
 * kRestoreDoneByte.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "tests/sim/sim_rig.h"

namespace servotune::sim {
namespace {

using device::ServoFamily;
using testing::command;
using testing::SimRig;

// One char per byte, so names compare as strings.
std::string text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(FactoryServo, BlockServosCarryNameDateAndVersionTheProgramChecks) {
  const std::pair<ServoFamily, const char*> cases[] = {{ServoFamily::Type3, "ST-3015*"},
                                                       {ServoFamily::Type4, "ST-4020*"},
                                                       {ServoFamily::Type2, "ST-2010*"}};
  for (const auto& [family, name] : cases) {
    const SimServo servo = SimServo::make(family);
    EXPECT_EQ(servo.parameterBlock().size(), 95u);
    // Name at offset 64, eight bytes; day, month and two-digit year follow at 48, 49 and 50.
    EXPECT_EQ(text(servo.read(64, 8)), name);
    EXPECT_EQ(servo.version()[1], 1) << name << ": reply byte 7";
    const auto made = servo.read(48, 3);
    EXPECT_TRUE(made[0] >= 1 && made[0] <= 31 && made[1] >= 1 && made[1] <= 12) << name;
  }
  const auto made = SimServo::make(ServoFamily::Type3).read(48, 3);
  // Packing as year*10000 + month*100 + day makes the number order the same way as the date.
  EXPECT_GE(made[2] * 10000 + made[1] * 100 + made[0], 20 * 10000 + 5 * 100 + 1)
      << "a type-3 servo made on or after 1 May 2020";
}

TEST(FactoryServo, LegacyInformationIsARegionOfItsOwn) {
  SimServo servo = SimServo::make(ServoFamily::Legacy);

  EXPECT_EQ(servo.version()[0], 1) << "reply byte 6";
  // Reply byte 7 must not be 1 here.
  EXPECT_NE(servo.version()[1], 1) << "reply byte 7 would hide the legacy information";
  EXPECT_EQ(servo.parameterAddress(), 0x55A7);
  const auto information = servo.answerRead(0x55AA, 13);
  EXPECT_EQ(text({information.begin(), information.begin() + 8}), "ST-1008*");
  EXPECT_EQ(information[8], 0x2A);
  EXPECT_EQ(information[9], 0x6F);
  const auto block = servo.answerRead(0x55A7, 22);
  EXPECT_EQ(block, servo.factoryBlock());
  // The block's bytes 3 to 15 cover the same addresses as the 13-byte information yet differ from
  // it, so the servo answers each region separately.
  EXPECT_NE(std::vector(block.begin() + 3, block.begin() + 16), information);
}

class ServoMemory : public SimRig {
 protected:
  // One write per chunk of at most kChunkMaxBytes, each at its own address; the helper returns
  // with a fatal failure at the first chunk not read or not acknowledged.
  void writeMemory(std::uint16_t address, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += device::kChunkMaxBytes) {
      const auto chunk = std::min(bytes.size() - at, device::kChunkMaxBytes);
      const auto done =
          exchange(command(device::kCmdMemoryWrite, static_cast<std::uint16_t>(address + at),
                           static_cast<std::uint8_t>(chunk), std::span(bytes).subspan(at, chunk)));
      ASSERT_TRUE(done.read);
      ASSERT_EQ(done.ack(), 1);
    }
  }

  // The block is cut or padded to 21 bytes, with lead byte 0xA9 in front and the low byte of those
  // 21 bytes' sum at the end: 23 bytes in all.
  std::vector<std::uint8_t> legacyFrame(std::vector<std::uint8_t> block) {
    block.resize(21);
    const auto sum = std::accumulate(block.begin(), block.end(), 0u);
    block.insert(block.begin(), 0xA9);
    block.push_back(static_cast<std::uint8_t>(sum));
    return block;
  }
};

TEST_F(ServoMemory, BlockWrittenInChunksReadsBackThroughMemoryReads) {
  adapter().servo = SimServo::make(ServoFamily::Type3);
  std::vector<std::uint8_t> block(95);
  std::iota(block.begin(), block.end(), std::uint8_t{100});

  writeMemory(0, block);

  EXPECT_EQ(readMemory(0, 95), block);
  // 95 bytes at up to 59 per chunk give two writes and two reads, and the second write is at
  // address 59 with length 36.
  ASSERT_EQ(adapter().commands().size(), 4u);
  EXPECT_EQ(adapter().commands()[1][device::kAddressLowByte], 59);
  EXPECT_EQ(adapter().commands()[1][device::kLengthByte], 36);
}

TEST_F(ServoMemory, NoServoRefusesMemoryCommands) {
  EXPECT_EQ(exchange(command(device::kCmdMemoryRead, 0, 59)).ack(), 0);
  EXPECT_EQ(exchange(command(device::kCmdMemoryWrite, 0, 1)).ack(), 0);
  EXPECT_EQ(exchange(command(device::kCmdRestoreDefaults, 0, 1)).ack(), 0);
}

TEST_F(ServoMemory, LegacyServoReadsInformationAndBlockFromTheirOwnAddresses) {
  adapter().servo = SimServo::make(ServoFamily::Legacy);

  EXPECT_EQ(text(readMemory(0x55AA, 8)), "ST-1008*");
  EXPECT_EQ(readMemory(0x55A7, 22), adapter().servo->factoryBlock());
}

TEST_F(ServoMemory, LegacyFrameStoresBlockBytes0To20AndKeepsByte21) {
  adapter().servo = SimServo::make(ServoFamily::Legacy);
  std::vector<std::uint8_t> block = readMemory(0x55A7, 22);
  block[1] = 77;
  block[20] = 0x31;
  const std::uint8_t byte21 = block[21];
  block[21] = 0xEE;

  // legacyFrame drops byte 21, so the 0xEE never reaches the servo. The readback must show the
  // original byte 21 next to the changed bytes 1 and 20.
  const auto frame = legacyFrame(block);
  // Written at 0x55A9, two past the block's address, with the frame's full length of 23.
  const auto done = exchange(command(device::kCmdMemoryWrite, 0x55A9, 23, frame));

  EXPECT_EQ(done.ack(), 1);
  block[21] = byte21;
  EXPECT_EQ(readMemory(0x55A7, 22), block);
}

TEST_F(ServoMemory, LegacyServoRefusesAnythingButAGoodFrame) {
  adapter().servo = SimServo::make(ServoFamily::Legacy);
  std::vector<std::uint8_t> block = adapter().servo->factoryBlock();
  block[1] = 90;
  const auto good = legacyFrame(block);
  auto badSum = good;
  badSum[22] ^= 0x01;
  auto badLead = good;
  badLead[0] = 0xA7;
  struct Case {
    const char* what;
    std::uint16_t address;
    std::vector<std::uint8_t> bytes;
  };
  // Each case differs from a good frame at the right address in one way; none may be acknowledged
  // or change the block.
  const Case cases[] = {{"bad sum", 0x55A9, badSum},
                        {"wrong lead byte", 0x55A9, badLead},
                        {"wrong address", 0x55A7, good},
                        {"short frame", 0x55A9, {good.begin(), good.end() - 1}},
                        {"raw block", 0x55A7, block}};

  for (const Case& c : cases) {
    const auto done = exchange(command(device::kCmdMemoryWrite, c.address,
                                       static_cast<std::uint8_t>(c.bytes.size()), c.bytes));
    EXPECT_EQ(done.ack(), 0) << c.what;
    EXPECT_EQ(readMemory(0x55A7, 22), adapter().servo->factoryBlock()) << c.what;
  }
}

TEST_F(ServoMemory, RestoreDefaultsPutsTheFactoryBlockBackAndAnswers0xAA) {
  for (const auto family : {ServoFamily::Type3, ServoFamily::Legacy}) {
    adapter().servo = SimServo::make(family);
    SimServo& servo = *adapter().servo;
    // Filling with 0x11 first means the comparison below shows that restore rewrote every byte.
    std::fill(servo.parameterBlock().begin(), servo.parameterBlock().end(), 0x11);

    const auto done = exchange(command(device::kCmdRestoreDefaults, 0, 1));

    EXPECT_EQ(done.ack(), 1);
    EXPECT_EQ(done.status(), 0);
    EXPECT_EQ(done.data(0), device::kRestoreDoneByte);
    EXPECT_TRUE(std::equal(servo.parameterBlock().begin(), servo.parameterBlock().end(),
                           servo.factoryBlock().begin(), servo.factoryBlock().end()));
  }
}

}  // namespace
}  // namespace servotune::sim
