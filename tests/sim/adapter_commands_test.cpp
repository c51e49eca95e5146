/*
 * Drives the simulated adapter with raw command reports and checks its replies. It covers
 * identification for each servo family and for an empty socket, the adapter's mode command and
 * status, and refusal of unknown commands or of reports with another report ID. It also checks the
 * product string. Each test starts from the SimRig fixture, whose adapter is in mode 1 unless a
 * test sets another mode.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/sim/sim_rig.h"

namespace servotune::sim {
namespace {

using device::ServoFamily;
using testing::command;
using testing::SimRig;

// A family of nullopt leaves the socket empty. familyCode and version are the reply's first four
// data bytes.
struct IdentificationCase {
  std::optional<ServoFamily> family;
  std::uint8_t probe;
  std::uint8_t familyCode;
  std::array<std::uint8_t, 3> version;
};

class Identification : public SimRig, public ::testing::WithParamInterface<IdentificationCase> {};

TEST_P(Identification, AnswersFamilyAndVersionForTheProbe) {
  const IdentificationCase& c = GetParam();
  // With no family given, the socket stays empty.
  if (c.family)
    adapter().servo = SimServo::make(*c.family);

  const auto done = exchange(command(device::kCmdIdentify, 0, c.probe));

  ASSERT_TRUE(done.read);
  // Even an empty socket is answered with ack 1, status 0 and zeros, not refused.
  EXPECT_EQ(done.reply[0], device::kReportId);
  EXPECT_EQ(done.ack(), 1);
  EXPECT_EQ(done.status(), 0);
  EXPECT_EQ(done.data(0), c.familyCode);
  EXPECT_EQ((std::array{done.data(1), done.data(2), done.data(3)}), c.version);
}

// Both probes are tried against an empty socket and a Type 3 servo. The legacy servo gives a
// non-zero answer only for probe 254.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, Identification,
    ::testing::Values(IdentificationCase{std::nullopt, 4, 0, {0, 0, 0}},
                      IdentificationCase{std::nullopt, 254, 0, {0, 0, 0}},
                      IdentificationCase{ServoFamily::Type3, 4, 3, {1, 1, 5}},
                      IdentificationCase{ServoFamily::Type3, 254, 3, {1, 1, 5}},
                      IdentificationCase{ServoFamily::Type4, 4, 4, {1, 1, 3}},
                      IdentificationCase{ServoFamily::Type2, 4, 2, {2, 1, 0}},
                      // The legacy servo names itself only to the probe it listens for.
                      IdentificationCase{ServoFamily::Legacy, 4, 0, {0, 0, 0}},
                      IdentificationCase{ServoFamily::Legacy, 254, 0xA5, {1, 0, 0}}));

using AdapterCommands = SimRig;

// In mode 0 the status byte reads 0. After the mode command the adapter switches itself to 1, and
// status reports it.
TEST_F(AdapterCommands, AdapterStartingInModeZeroIsSetReadyByCommand0x90) {
  adapter().setMode(0);
  EXPECT_EQ(exchange(command(device::kCmdAdapterStatus, 0, 32)).data(0), 0);

  const auto set = exchange(command(device::kCmdAdapterMode, device::kAdapterModeAddress, 32));

  EXPECT_EQ(set.ack(), 1);
  // The check reads the adapter's own state, not just the reply's ack.
  EXPECT_EQ(adapter().mode(), 1);
  const auto status = exchange(command(device::kCmdAdapterStatus, 0, 32));
  EXPECT_EQ(status.ack(), 1);
  EXPECT_EQ(status.status(), 0);
  EXPECT_EQ(status.data(0), 1);
}

TEST_F(AdapterCommands, ModeOutsideZeroAndOneIsRefused) {
  // The mode travels in the address field. This value asks for a mode other than 0 or 1.
  const auto set = exchange(command(device::kCmdAdapterMode, 0x0200, 32));

  EXPECT_EQ(set.ack(), 0);
  // The refused request leaves the fixture's starting mode 1 untouched.
  EXPECT_EQ(adapter().mode(), 1);
}

TEST_F(AdapterCommands, AdapterInModeTwoReportsItAndRefusesServoCommands) {
  adapter().servo = SimServo::make(ServoFamily::Type3);
  adapter().setMode(2);

  EXPECT_EQ(exchange(command(device::kCmdAdapterStatus, 0, 32)).data(0), 2);
  // In mode 2, servo commands are refused even though a servo sits in the socket.
  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).ack(), 0);
  EXPECT_EQ(exchange(command(device::kCmdMemoryRead, 0, 10)).ack(), 0);
}

TEST_F(AdapterCommands, UnknownCommandIsRefused) {
  adapter().servo = SimServo::make(ServoFamily::Type3);

  // 0x70 is used as a code the adapter does not handle.
  EXPECT_EQ(exchange(command(0x70, 0, 0)).ack(), 0);
}

TEST_F(AdapterCommands, CommandReportWithAnotherReportIdIsRefusedAndNotCarriedOut) {
  adapter().servo = SimServo::make(ServoFamily::Type3);
  for (const std::uint8_t reportId : {0, 5}) {
    auto write = command(device::kCmdMemoryWrite, 0x0100, 1, std::array<std::uint8_t, 1>{0x42});
    // Only the report ID byte is changed; the write command is otherwise well formed.
    write[0] = reportId;

    EXPECT_EQ(exchange(write).ack(), 0) << int(reportId);

    // The target byte never received 0x42, so the refused write was not carried out.
    EXPECT_NE(adapter().servo->read(0x0100, 1)[0], 0x42);
  }
}

TEST_F(AdapterCommands, ProductStringNamesVersion12AndCanBeChanged) {
  // The default product name carries "1.2" somewhere in it.
  EXPECT_NE(device->productName().find("1.2"), std::string::npos);

  adapter().setProductName("USB Servo Programmer V1.1");

  EXPECT_EQ(device->productName(), "USB Servo Programmer V1.1");
}

}  // namespace
}  // namespace servotune::sim
