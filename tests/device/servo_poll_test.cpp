/*
 * Exercises the poll tick that looks for a servo behind a claimed adapter. The tick sends
 * identification probes, picks a family from the reply and switches the parameter page. On the
 * plug-in edge it reads and decodes the servo's information block and fills the labels. Helpers
 * build identification replies and intercept the adapter so each family and fault can be forced.
 * Tests then check probe lengths, log lines, labels, the busy flag and the pauses recorded by the
 * rig's clock.
 */
#include "device/servo_poll.h"

#include <gtest/gtest.h>

#include "device/protocol.h"
#include "tests/support/rig.h"

namespace servotune::device {
namespace {

using testing::Rig;
using Lines = std::vector<std::string>;

// Builds an identification reply from a family code and two version bytes, with a fixed third
// version byte of 5. Acknowledge and status default to a good answer: 1 and 0.
Report identification(std::uint8_t code, std::uint8_t v6, std::uint8_t v7, std::uint8_t ack = 1,
                      std::uint8_t status = 0) {
  Report r{};
  r[0] = kReportId;
  r[kReplyAckByte] = ack;
  r[kReplyStatusByte] = status;
  r[kReplyFamilyByte] = code;
  r[kReplyVersionByte] = v6;
  r[kReplyVersionByte + 1] = v7;
  r[kReplyVersionByte + 2] = 5;
  return r;
}

// Answers every identification with the given reply; other commands reach the servo.
void answerIdentification(Rig& rig, const Report& reply) {
  // Replaces the servo's answer only for identification, so memory reads still reach the simulated
  // servo.
  rig.sim.adapter().intercept = [reply](const Report& command) -> std::optional<Report> {
    if (command[kCommandByte] != kCmdIdentify)
      return std::nullopt;
    return reply;
  };
}

// Collects the length byte of each identification sent, which is what tells probe 4 from probe
// 254.
std::vector<int> probesSent(Rig& rig) {
  std::vector<int> probes;
  for (const Report& command : rig.sim.adapter().commands()) {
    if (command[kCommandByte] == kCmdIdentify)
      probes.push_back(command[kLengthByte]);
  }
  return probes;
}

TEST(ServoPoll, WithoutAServoTheProbeAlternates) {
  Rig rig;
  rig.plugAdapter();
  rig.tick(4);
  // With no servo the probes alternate 4 and 254, nothing is logged beyond the announcement, and
  // busy is clear after the ticks.
  EXPECT_EQ(probesSent(rig), (std::vector<int>{4, 254, 4, 254}));
  EXPECT_EQ(rig.log().size(), 2u);
  EXPECT_FALSE(rig.core.state.busy);
}

TEST(ServoPoll, NoTickWorkWithoutAnAdapter) {
  Rig rig;
  // busy is set by hand to show that a tick with no adapter still clears it and sends nothing.
  rig.core.state.busy = true;
  rig.core.poll.pollTick();
  EXPECT_FALSE(rig.core.state.busy);
  EXPECT_TRUE(rig.sim.adapter().commands().empty());
}

TEST(ServoPoll, FamilyTable) {
  struct Case {
    const char* what;
    Report reply;
    int ticks;  // 1: answered probe 4; 2: the next answer, to probe 254
    ServoFamily family;
    bool present;
    bool reducedPage;
  } cases[] = {
      {"type-3", identification(3, 1, 1), 1, ServoFamily::Type3, true, false},
      {"type-4", identification(4, 1, 1), 1, ServoFamily::Type4, true, true},
      {"type-3 unreleased", identification(3, 1, 2), 1, ServoFamily::None, false, false},
      {"type-2", identification(2, 1, 1), 1, ServoFamily::None, false, false},
      {"legacy to probe 4", identification(0xA5, 1, 0), 1, ServoFamily::None, false, false},
      {"legacy to probe 254", identification(0xA5, 1, 0), 2, ServoFamily::Legacy, true, false},
      {"no servo", identification(0, 0, 0), 1, ServoFamily::None, false, false},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.plugAdapter();
    // Starting on the reduced page shows it is switched away for every family but type 4,
    // including when there is no servo.
    rig.core.form.parameterPages.setActivePage(rig.core.form.reducedPage);
    answerIdentification(rig, c.reply);
    // Type 3 and type 4 are accepted with version 1,1. Type 3 with 1,2 and type 2 are not. A
    // legacy code is only taken from the answer to probe 254, so a single tick, which answers
    // probe 4, leaves it unrecognised.
    rig.tick(c.ticks);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rig.core.state.family, c.family);
    EXPECT_EQ(rig.core.state.servoPresent, c.present);
    EXPECT_EQ(rig.core.form.parameterPages.activePage() == &rig.core.form.reducedPage,
              c.reducedPage);
  }
}

TEST(ServoPoll, UnacknowledgedReplyKeepsFamilyAndPageButCountsAsRemoval) {
  // Acknowledge 0 is taken as the servo going away, and so is status 3 with acknowledge 1. In both
  // cases family and the reduced page stay as type 4 left them.
  for (const Report& reply : {identification(4, 1, 1, 0, 0), identification(4, 1, 1, 1, 3)}) {
    Rig rig;
    rig.attach(ServoFamily::Type4);
    answerIdentification(rig, reply);
    rig.tick();
    EXPECT_EQ(rig.core.state.family, ServoFamily::Type4);
    EXPECT_EQ(rig.core.form.parameterPages.activePage(), &rig.core.form.reducedPage);
    EXPECT_EQ(rig.log().back(), "Servo remove!");
  }
}

TEST(ServoPoll, Type3PlugInShowsItsInformationAndDecodesTheBlock) {
  Rig rig;
  rig.insertServo(ServoFamily::Type3);
  sim::SimServo& servo = *rig.sim.adapter().servo;
  const std::uint8_t name[8] = {'A', 'B', '*', 'C', 'D', 0, 0, 0};
  // The name with a '*' and the manufacture date are written at their block offsets. The date
  // bytes are day, month and two-digit year.
  servo.write(kBlockNameOffset, name);
  const std::uint8_t date[3] = {1, 5, 20};  // 1 May 2020
  servo.write(kBlockDayByte, date);
  servo.version() = {1, 1, 5};
  std::vector<std::uint8_t> decoded;
  // Replacing the type-3 decoder captures the block handed to it, so it can be compared with servo
  // memory.
  rig.core.poll.decoders.type3 = [&](const std::uint8_t* block) {
    decoded.assign(block, block + kParameterBlockSize);
  };
  rig.plugAdapter();
  // Pauses caused by plugging in are cleared, so only the poll's own pauses remain.
  rig.clock.pauses.clear();
  rig.tick(3);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  EXPECT_EQ(rig.log().size(), 3u);
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: AB CD");
  EXPECT_EQ(rig.core.form.manufactureLabel.text(), "Manufacture: 2020/5/1");
  EXPECT_EQ(rig.core.form.firmwareLabel.text(), "Firmware: V010105");
  EXPECT_EQ(rig.core.state.servoName, "AB CD");
  EXPECT_TRUE(rig.core.state.productionDateOk);
  const auto block = servo.read(0, kParameterBlockSize);
  // The decoder received exactly the servo's first kParameterBlockSize bytes.
  EXPECT_EQ(decoded, block);
  // The edge's pause, then two chunks; later ticks exchange once without pausing.
  EXPECT_EQ(rig.clock.pauses, (std::vector<int>{25, 25, 25}));
}

TEST(ServoPoll, ProductionDateFlagFollowsTheManufactureDate) {
  struct Case {
    std::uint8_t day, month, year;
    bool set;
  } cases[] = {{30, 4, 20, false}, {1, 5, 20, true}, {0, 13, 25, false}};
  for (const Case& c : cases) {
    Rig rig;
    rig.insertServo(ServoFamily::Type3);
    const std::uint8_t date[3] = {c.day, c.month, c.year};
    rig.sim.adapter().servo->write(kBlockDayByte, date);
    // The flag is preset to the opposite value so each case shows it is written. 30 April 2020
    // clears it, 1 May 2020 sets it, and day 0 with month 13 clears it.
    rig.core.state.productionDateOk = !c.set;
    rig.plugAdapter();
    rig.tick();
    EXPECT_EQ(rig.core.state.productionDateOk, c.set) << int(c.day) << "/" << int(c.month);
  }
}

TEST(ServoPoll, Type4UsesTheReducedPageAndDisablesDefault) {
  Rig rig;
  // The flag is set beforehand to show that a type-4 servo clears it.
  rig.core.state.productionDateOk = true;
  bool decoded = false;
  rig.core.poll.decoders.type4 = [&](const std::uint8_t*) { decoded = true; };
  rig.attach(ServoFamily::Type4);
  const form::MainForm& form = rig.core.form;
  EXPECT_EQ(form.parameterPages.activePage(), &form.reducedPage);
  EXPECT_NE(form.reducedServoNameLabel.text(), "Servo Name: ");
  EXPECT_NE(form.reducedFirmwareLabel.text(), "Firmware: ");
  EXPECT_EQ(form.servoNameLabel.text(), "Servo Name: ");
  // Type 4 fills only the reduced page's labels, leaves the full page's labels at their captions,
  // and disables the default button.
  EXPECT_FALSE(form.defaultButton.enabled());
  EXPECT_FALSE(rig.core.state.productionDateOk);
  EXPECT_TRUE(decoded);
}

TEST(ServoPoll, LegacyPlugInReadsItsOwnInformationBlock) {
  Rig rig;
  rig.insertServo(ServoFamily::Legacy);
  sim::SimServo& servo = *rig.sim.adapter().servo;
  auto& info = servo.legacyInformation();
  // Eight name bytes come first, then the two packed date bytes, then the two legacy version
  // bytes, giving "LG 1", 2021/3/15 and V0107.
  const std::uint8_t bytes[13] = {'L', 'G', '*', '1', 0, 0, 0, 0, 0x2A, 0x6F, 1, 7, 0};
  std::copy(std::begin(bytes), std::end(bytes), info.begin());
  // Version 1,0,0 is accepted here; the next test shows that 2,0,0 is not.
  servo.version() = {1, 0, 0};
  std::vector<std::uint8_t> decoded;
  rig.core.poll.decoders.legacy = [&](const std::uint8_t* block) {
    decoded.assign(block, block + kLegacyBlockBytes);
  };
  rig.plugAdapter();
  // The first tick's probe 4 does not identify a legacy servo. The second tick's probe 254 does.
  rig.tick(2);
  EXPECT_EQ(rig.core.state.family, ServoFamily::Legacy);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: LG 1");
  EXPECT_EQ(rig.core.form.manufactureLabel.text(), "Manufacture: 2021/3/15");
  EXPECT_EQ(rig.core.form.firmwareLabel.text(), "Firmware: V0107");
  EXPECT_EQ(decoded, servo.read(kLegacyBlockAddress, kLegacyBlockBytes));
  // Present legacy servos are probed with 254 only.
  rig.sim.adapter().clearCommands();
  rig.tick(2);
  EXPECT_EQ(probesSent(rig), (std::vector<int>{254, 254}));
}

TEST(ServoPoll, LegacyWithAnUnexpectedVersionCountsButShowsNothing) {
  Rig rig;
  rig.insertServo(ServoFamily::Legacy);
  // An unexpected version still marks the servo present, but logs no plug-in line and fills no
  // labels.
  rig.sim.adapter().servo->version() = {2, 0, 0};
  rig.plugAdapter();
  rig.tick(2);
  EXPECT_TRUE(rig.core.state.servoPresent);
  EXPECT_EQ(rig.log().size(), 2u);
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ");
}

TEST(ServoPoll, RemovalAndReinsertionAreLoggedOnTheirEdges) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  const std::string name = rig.core.form.servoNameLabel.text();
  rig.tick(3);
  rig.removeServo();
  rig.tick(3);
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), name);  // kept after removal
  rig.insertServo(ServoFamily::Type3);
  // Ticks with the servo steady add no lines; only the removal and reinsertion edges are logged.
  rig.tick(2);
  EXPECT_EQ(rig.log(), (Lines{"Info:" + rig.sim.adapter().productName(), "Adapter plug-in!",
                              "Servo plug-in!", "Servo remove!", "Servo plug-in!"}));
}

TEST(ServoPoll, FailedIdentificationExchangeLeavesTheBusyFlagSet) {
  // When the identification exchange itself fails, the tick ends with busy still set and the servo
  // still counted present. The next good tick clears busy.
  for (sim::Fault fault : {sim::Fault::WriteFails, sim::Fault::ReadFails, sim::Fault::NoReply}) {
    Rig rig;
    rig.attach(ServoFamily::Type3);
    rig.sim.adapter().injectFault(fault);
    rig.tick();
    EXPECT_TRUE(rig.core.state.busy);
    EXPECT_TRUE(rig.core.state.servoPresent);
    rig.tick();
    EXPECT_FALSE(rig.core.state.busy);
    EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  }
}

TEST(ServoPoll, FailedBlockReadOnThePlugInEdgeKeepsWhatWasShown) {
  using sim::Fault;
  // Exchanges of a type-3 edge: identification, then the block's two chunks.
  for (int exchange : {1, 2}) {
    // A fault at exchange 1 or 2 spoils one of the two block chunks. The plug-in line and the
    // firmware from the identification still show, the name stays blank, and the decoder never
    // runs.
    for (Fault fault : {Fault::ReadFails, Fault::AckZero, Fault::StatusNonZero}) {
      Rig rig;
      rig.insertServo(ServoFamily::Type3);
      bool decoded = false;
      rig.core.poll.decoders.type3 = [&](const std::uint8_t*) { decoded = true; };
      rig.plugAdapter();
      rig.sim.adapter().injectFault(fault, exchange);
      rig.tick();
      SCOPED_TRACE(::testing::Message() << static_cast<int>(fault) << " at " << exchange);
      EXPECT_EQ(rig.log().back(), "Servo plug-in!");
      EXPECT_NE(rig.core.form.firmwareLabel.text(), "Firmware: ");
      EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ");
      EXPECT_FALSE(decoded);
      EXPECT_TRUE(rig.core.state.servoPresent);
      EXPECT_FALSE(rig.core.state.busy);
      rig.sim.adapter().clearCommands();
      rig.tick();
      // The next tick sends one command, the identification, so a block lost on the edge is not
      // read again.
      EXPECT_EQ(rig.sim.adapter().commands().size(), 1u);  // not read again
    }
  }
}

TEST(ServoPoll, FailedLegacyInformationReadEndsTheEdge) {
  Rig rig;
  rig.insertServo(ServoFamily::Legacy);
  rig.plugAdapter();
  rig.tick();
  rig.sim.adapter().injectFault(sim::Fault::AckZero, 1);
  // The second tick's fault falls on the legacy information read that follows probe 254. The
  // plug-in is still logged, but the name stays blank.
  rig.tick();
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ");
  EXPECT_TRUE(rig.core.state.servoPresent);
}

}  // namespace
}  // namespace servotune::device
