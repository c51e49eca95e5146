/*
 * Tests the firmware update on a simulated servo and boot loader. The package chosen in the dialog
 * has a header line with a marker, a boot-loader identification and the model, then an erase line,
 * then Intel HEX records sent one per program command. UpdateRig returns the log lines of an
 * update, and the simulated adapter records commands and can answer with faults or a custom
 * intercept. Each way an update ends fixes which lines appear, whether the leave command is sent
 * and whether polling resumes.
 */
#include "firmware/firmware_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "firmware/intel_hex.h"
#include "sim/sim_protocol.h"
#include "tests/firmware/update_rig.h"

namespace servotune::firmware {
namespace {

using device::ServoFamily;
using Lines = std::vector<std::string>;
using sim::Fault;

constexpr const char* kVersionLine = "Boot Version:V1.3";
constexpr const char* kUpdating = "Update....Don't Remove device!";
constexpr const char* kAbortLine = "Error Update,please check connect.";

// Header, one erase, ten records (lines 2 to 11), the record with checksum 0x40 on line 12,
// the end record.
std::string packageWithLine12() {
  std::string text = "#A50FST-3015\r\n$0000\r\n";
  for (std::uint8_t i = 0; i < 10; ++i)
    text += dataRecordLine(static_cast<std::uint16_t>(0x200 + i), std::vector<std::uint8_t>{i}) +
            "\r\n";
  return text + kRecord40 + "\r\n:00000001FF\r\n";
}

// Replies to the n-th program command (from 1) with acknowledge 1 and this byte.
std::function<std::optional<device::Report>(const device::Report&)> answerProgram(
    int n, std::uint8_t byte) {
  // The counter is shared, so every copy of the returned function that std::function makes counts
  // the same program commands.
  auto seen = std::make_shared<int>(0);
  return [n, byte, seen](const device::Report& command) -> std::optional<device::Report> {
    // Other commands, and program commands other than the n-th, get nullopt, which leaves them to
    // the simulated boot loader.
    if (command[device::kCommandByte] != device::kBootCmdProgram || ++*seen != n)
      return std::nullopt;
    device::Report reply{};
    reply[device::kReplyAckByte] = 1;
    reply[device::kDataOffset] = byte;
    return reply;
  };
}

TEST(FirmwareUpdate, EndsEachWayWithItsLinesLeaveAndPollTimer) {
  struct Case {
    const char* what;
    std::function<void(UpdateRig&)> arrange;
    Lines lines;
    bool leaves;
    bool pollsAgain;
  };
  // A header and an erase line followed by one record, enough to pass the checks that the failing
  // cases break.
  const std::string good = "#A50FST-3015\r\n$0000\r\n" + kRecord40 + "\r\n";
  // Every case that ends with the abort line leaves polling stopped, and the others restart the
  // poll timer. Fault indexes count commands from 0, where command 0 enters the boot loader.
  const Case cases[] = {
      {"boot loader does not answer the enter command",
       [](UpdateRig& rig) { rig.sim.adapter().injectFault(Fault::AckZero); },
       {"Boot Version:ERROR!"},
       true,
       true},
      {"boot loader too old",
       [](UpdateRig& rig) {
         rig.servo().bootLoader().setSettings({{'V', '0', '7', '2'}, {0xA5, 0x0F}});
       },
       {"Boot Version:V072",
        "Boot Version is too old, Can't update.Please use v1.1 software to update."},
       true,
       true},
      {"file dialog cancelled", [](UpdateRig&) {}, {kVersionLine, kAbortLine}, true, false},
      {"no challenge reply",
       [&good](UpdateRig& rig) {
         rig.choosePackage(good);
         // Command 1 is the challenge, so this fault withholds its reply.
         rig.sim.adapter().injectFault(Fault::NoReply, 1);
       },
       {kVersionLine, "Error Update-01 please check connect."},
       true,
       true},
      {"header without the marker",
       [](UpdateRig& rig) { rig.choosePackage("XA50FST-3015\r\n$0000\r\n"); },
       {kVersionLine},
       true,
       true},
      {"package for another boot loader",
       [](UpdateRig& rig) { rig.choosePackage("#A50EST-3015\r\n$0000\r\n"); },
       {kVersionLine, "Error 1030:Firmware is incorrect."},
       true,
       true},
      {"package for another model",
       [](UpdateRig& rig) { rig.choosePackage("#A50FST-4020\r\n$0000\r\n"); },
       {kVersionLine, "Error 1031:Firmware is incorrect."},
       true,
       true},
      {"erase refused",
       [&good](UpdateRig& rig) {
         rig.choosePackage(good);
         // Command 2 is the erase, the first program command.
         rig.sim.adapter().injectFault(Fault::AckZero, 2);
       },
       {kVersionLine, "0%", "Error Update-02 Erase error.", kAbortLine},
       true,
       false},
      {"record on line 12 answered 0x3f",
       [](UpdateRig& rig) {
         rig.choosePackage(packageWithLine12());
         rig.sim.adapter().intercept = answerProgram(12, 0x3f);
       },
       {kVersionLine, "78%", "Error Update-02 Write error.", "-->0x3f at 12 line", kAbortLine},
       true,
       false},
      {"record on line 12 not answered",
       [](UpdateRig& rig) {
         rig.choosePackage(packageWithLine12());
         rig.sim.adapter().injectFault(Fault::NoReply, 1 + 12);
       },
       {kVersionLine, "78%", "Error Update-02 Write error.", "-->0x00 at 12 line", kAbortLine},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRig rig;
    c.arrange(rig);
    EXPECT_EQ(rig.update(), c.lines);
    EXPECT_EQ(rig.sent(device::kBootCmdLeave), c.leaves ? 1u : 0u);
    EXPECT_EQ(rig.core.form.pollTimer.enabled(), c.pollsAgain);
    EXPECT_EQ(rig.core.state.family, ServoFamily::Type3);
    EXPECT_TRUE(rig.core.state.previousPresence);
    EXPECT_FALSE(rig.core.form.updateProgress.visible());
  }
}

TEST(FirmwareUpdate, RefusesWithoutAnAdapterOrWhileTheLastTickFailed) {
  UpdateRig rig;
  rig.sim.adapter().injectFault(Fault::ReadFails);
  // After a tick whose read failed, the update refuses without sending any command and leaves
  // polling off.
  rig.tick();
  EXPECT_EQ(rig.update(), Lines{"Error :Please check connect of module!"});
  EXPECT_TRUE(rig.commandCodes().empty());
  EXPECT_FALSE(rig.core.form.pollTimer.enabled());

  // A rig with nothing attached refuses the same way.
  testing::Rig bare;
  bare.core.form.firmwareButton.click();
  EXPECT_EQ(bare.log().back(), "Error :Please check connect of module!");
}

TEST(FirmwareUpdate, ProgramsThePackageShowingProgressAndMeetsTheServoAnew) {
  UpdateRig rig;
  rig.choosePackage("#A50FST-3015\r\n$0000\r\n" + kRecord40 + "\r\n:0200FE00ABCD88\r\n");
  std::vector<std::string> shown;  // every state of the log's last line
  // Each ReplaceLast change overwrites the log's last line with a progress state, so shown
  // collects the percentages in order.
  rig.core.form.log.subscribe([&] {
    if (rig.core.form.log.lastChange() == form::Memo::Change::ReplaceLast)
      shown.push_back(rig.core.form.log.lines().back());
  });
  EXPECT_EQ(rig.update(), (Lines{kVersionLine, "75%", "Success Update!"}));
  EXPECT_EQ(shown, (Lines{"0%", "25%", "50%", "75%"}));

  const auto flash = rig.flash();
  for (std::size_t a = 0; a < flash.size(); ++a) {
    // Addresses 0x100 to 0x10F come from kRecord40. :0200FE00ABCD88 writes 0xAB and 0xCD at 0xFE
    // and 0xFF: count 02, address 00FE, type 00, and checksum 0x88 because 0x02 + 0xFE + 0xAB +
    // 0xCD ends in 0x78. Every other address stays 0xFF.
    const std::uint8_t expected = a >= 0x100 && a < 0x10F ? a - 0x100
                                  : a == 0x10F            ? 0x46
                                  : a == 0xFE             ? 0xAB
                                  : a == 0xFF             ? 0xCD
                                                          : 0xFF;
    ASSERT_EQ(flash[a], expected) << a;
  }
  // Enter, challenge, three program commands for the erase and the two records, then leave.
  EXPECT_EQ(rig.commandCodes(), (std::vector<std::uint8_t>{0x80, 0x81, 0x82, 0x82, 0x82, 0x83}));
  for (const device::Report& report : rig.sim.adapter().commands())
    EXPECT_EQ(report[device::kBootLengthByte], report[1] == 0x80 ? 4 : 22);
  // The only pause is the one after entering the boot loader.
  EXPECT_EQ(rig.clock.pauses, std::vector<int>{device::kBootEnterPauseMs});

  EXPECT_TRUE(rig.core.form.pollTimer.enabled());
  // After success the servo is forgotten, so the next tick meets it as newly plugged in.
  EXPECT_EQ(rig.core.state.family, ServoFamily::None);
  EXPECT_FALSE(rig.core.state.servoPresent || rig.core.state.previousPresence ||
               rig.core.state.busy);
  rig.tick();
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
}

// A boot loader may take seconds to erase its flash; only the erase's reply is waited for longer.
TEST(FirmwareUpdate, WaitsForASlowEraseUpToItsOwnTimeOut) {
  struct Case {
    int eraseMs;
    std::vector<int> pauses;
    std::string last;
  };
  // A 5000 ms erase is waited for in full. An erase one past the time-out stops the wait at the
  // time-out and aborts.
  const Case cases[] = {
      {5000, {device::kBootEnterPauseMs, 5000}, "Success Update!"},
      {device::kBootEraseReplyTimeoutMs + 1,
       {device::kBootEnterPauseMs, device::kBootEraseReplyTimeoutMs},
       kAbortLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eraseMs);
    UpdateRig rig;
    sim::BootSettings slow;
    slow.eraseMs = c.eraseMs;
    rig.servo().bootLoader().setSettings(slow);
    rig.choosePackage("#A50FST-3015\r\n$0000\r\n" + kRecord40 + "\r\n");
    EXPECT_EQ(rig.update().back(), c.last);
    EXPECT_EQ(rig.clock.pauses, c.pauses);
  }
}

TEST(FirmwareUpdate, AsksWhenTheModelIsUnknownAtTheDialogsPlace) {
  for (bool yes : {false, true}) {
    UpdateRig rig;
    rig.sim.adapter().setProductName("USB Servo Programmer V2.0");
    rig.core.state.family = ServoFamily::None;
    // Without a known family the update asks the user about the package's model. The question
    // shows the header's ST 3015 with the space removed.
    rig.core.state.servoName = "S";
    rig.host.confirmAnswer = yes;
    rig.choosePackage("#A50FST 3015\r\n$0000\r\n" + kRecord40 + "\r\n");
    const Lines lines = rig.update();
    ASSERT_EQ(rig.host.questions.size(), 1u);
    EXPECT_NE(rig.host.questions[0].find("[ ST3015 ]"), std::string::npos);
    EXPECT_EQ(rig.host.questionOffsets[0].left, 170);
    EXPECT_EQ(rig.host.questionOffsets[0].top, 200);
    EXPECT_EQ(lines.back(), yes ? "Success Update!" : "Error 1032:Firmware upgrade is terminated.");
    // No adapter mode switch is made here, unlike in the rescue case below.
    EXPECT_EQ(rig.sent(device::kCmdAdapterMode), 0u);
  }
}

// The challenge's response is all zero: the mask is then the challenge itself.
TEST(FirmwareUpdate, MasksProgramPayloadsWithChallengeXorResponse) {
  UpdateRig rig;
  rig.choosePackage("#A50FST-3015\r\n$1234\r\n");
  rig.sim.adapter().intercept = [](const device::Report& command) -> std::optional<device::Report> {
    if (command[device::kCommandByte] != device::kBootCmdChallenge)
      return std::nullopt;
    device::Report reply{};
    reply[device::kReplyAckByte] = 1;
    return reply;
  };
  rig.update();
  const auto& commands = rig.sim.adapter().commands();
  ASSERT_GE(commands.size(), 3u);
  const device::Report& challenge = commands[1];
  const device::Report& erase = commands[2];
  ASSERT_EQ(erase[1], device::kBootCmdProgram);
  // The unmasked erase payload starts with 0x0A and continues with 0x12 0x34 from the erase line
  // $1234.
  const std::uint8_t expected[] = {0x0A, 0x12, 0x34};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(erase[device::kBootPayloadOffset + i] ^ challenge[device::kBootPayloadOffset + i],
              expected[i]);
  }
}

// A servo left without firmware answers no identification: the next update switches an adapter
// of this kind to mode 0, reads, asks and, after Yes, restores mode 1 before it leaves.
TEST(FirmwareUpdate, RescuesAServoWhoseUpdateBrokeOff) {
  UpdateRig rig;
  rig.choosePackage(packageWithLine12());
  // A zero reply byte for the first record breaks the update off after the erase.
  rig.sim.adapter().intercept = answerProgram(2, 0x00);
  rig.update();
  rig.sim.adapter().intercept = nullptr;
  rig.sim.unplugAdapter();  // polling resumes only when the adapter is announced again
  rig.plugAdapter();
  rig.tick(2);
  ASSERT_EQ(rig.core.state.family, ServoFamily::None);

  rig.host.confirmAnswer = true;
  rig.choosePackage(packageWithLine12());
  const Lines lines = rig.update();
  // The rescue's first line reports that the servo does not identify itself.
  EXPECT_EQ(lines.front(), "Error 02:Please check connect of module!");
  EXPECT_EQ(lines.back(), "Success Update!");
  EXPECT_EQ(rig.host.questions.size(), 1u);
  const auto codes = rig.commandCodes();
  EXPECT_EQ(codes.front(), device::kCmdAdapterMode);
  // Byte 2 of the first and the second-to-last reports carries the mode: 0 going in and 1 coming
  // back.
  EXPECT_EQ(rig.sim.adapter().commands().front()[2], 0);
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[codes.size() - 2], device::kCmdAdapterMode);
  EXPECT_EQ(rig.sim.adapter().commands()[codes.size() - 2][2], 1);
  EXPECT_EQ(codes.back(), device::kBootCmdLeave);
  rig.tick();
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
}

}  // namespace
}  // namespace servotune::firmware
