/*
 * Drives read, write and default through the form's buttons against a simulated adapter and servo.
 * Each test checks the log's last line, the editor, the form's labels and the commands the adapter
 * saw. Faults are injected at a numbered exchange to show which error line each step gives and
 * whether the known family survives. Each test builds its own rig, and after attach the servo's
 * block already shows in the editor, as the plug-in test checks.
 */
#include "params/parameter_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/protocol.h"
#include "params/big_endian.h"
#include "sim/sim_protocol.h"
#include "tests/support/rig.h"

namespace servotune::params {
namespace {

using device::ServoFamily;
using sim::Fault;
using testing::Rig;

// An empty log gives an empty line, so a missing message fails as a mismatch instead of calling
// back() on nothing.
std::string lastLine(const Rig& rig) {
  return rig.log().empty() ? std::string() : rig.log().back();
}

// Only valid once a servo is in the simulated adapter, since the pointer is dereferenced
// unchecked.
sim::SimServo& servo(Rig& rig) {
  return *rig.sim.adapter().servo;
}

TEST(Read, RefusesWithoutAnAdapterOrWhileBusy) {
  Rig rig;
  rig.core.form.readButton.click();
  // With no adapter the read is refused before any command goes out.
  EXPECT_EQ(lastLine(rig), "Error 01:Please check connect of module!");
  EXPECT_TRUE(rig.sim.adapter().commands().empty());

  rig.attach(ServoFamily::Type3);
  // After a tick whose exchange fails, the button gives the same refusal and still sends nothing.
  rig.sim.adapter().injectFault(Fault::ReadFails);
  rig.tick();
  rig.sim.adapter().clearCommands();
  rig.core.form.readButton.click();
  EXPECT_EQ(lastLine(rig), "Error 01:Please check connect of module!");
  EXPECT_TRUE(rig.sim.adapter().commands().empty());
}

TEST(Read, ShowsTheType3ServosBlockAndInformation) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  // Byte 4 is the travel the editor shows; bytes 49 and 50 feed the manufacture label as month and
  // two-digit year, and a 2019 date fails the production-date check that default depends on.
  servo(rig).parameterBlock()[4] = 123;
  servo(rig).parameterBlock()[49] = 4;   // made 15 April 2021... still after the change
  servo(rig).parameterBlock()[50] = 19;  // ...now 2019: before it
  rig.core.form.firmwareLabel.setText("");
  // Pauses already recorded are cleared, so only the read's own pauses are compared.
  rig.clock.pauses.clear();
  rig.core.form.readButton.click();
  EXPECT_EQ(lastLine(rig), "Success read parameter!");
  EXPECT_EQ(rig.core.editor.travelSlider.position(), 123);
  EXPECT_EQ(rig.core.form.firmwareLabel.text(), "Firmware: V010105");
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ST-3015 ");
  EXPECT_EQ(rig.core.form.manufactureLabel.text(), "Manufacture: 2019/4/15");
  EXPECT_FALSE(rig.core.state.productionDateOk);
  EXPECT_FALSE(rig.core.form.defaultButton.enabled());
  // Identification, the pause before the block, and the block's two chunks.
  EXPECT_EQ(rig.clock.pauses, (std::vector<int>{25, 25, 25, 25}));
}

TEST(Read, ShowsTheType4ServoOnTheReducedPageAndLocksDefault) {
  Rig rig;
  rig.attach(ServoFamily::Type4);
  // Enabled first, so the check below shows that the Type4 read greys it.
  rig.core.form.defaultButton.setEnabled(true);
  // Byte 54 of the type-4 block is the protection time shown on the reduced page.
  servo(rig).parameterBlock()[54] = 45;
  rig.core.form.readButton.click();
  EXPECT_EQ(lastLine(rig), "Success read parameter!");
  EXPECT_EQ(rig.core.editor.protectionTimeSlider.position(), 45);
  EXPECT_EQ(rig.core.state.servoName, "ST-4020 ");
  EXPECT_FALSE(rig.core.form.defaultButton.enabled());
}

TEST(Read, OfAType2ServoOnlyNamesItsFirmware) {
  Rig rig;
  rig.insertServo(ServoFamily::Type2);
  rig.plugAdapter();
  rig.tick(2);
  const std::size_t lines = rig.log().size();
  const int travel = rig.core.editor.travelSlider.position();
  rig.core.form.readButton.click();
  EXPECT_EQ(rig.core.state.family, ServoFamily::Type2);
  EXPECT_EQ(rig.core.form.firmwareLabel.text(), "Firmware: V020100");
  // No new log line and an untouched editor: for Type2 the read only names the firmware.
  EXPECT_EQ(rig.log().size(), lines);
  EXPECT_EQ(rig.core.editor.travelSlider.position(), travel);
}

TEST(Read, ReadsTheLegacyBlockWithoutIdentifying) {
  Rig rig;
  rig.attach(ServoFamily::Legacy);
  servo(rig).parameterBlock()[1] = 77;
  rig.sim.adapter().clearCommands();
  rig.core.form.readButton.click();
  EXPECT_EQ(lastLine(rig), "Success read parameter!");
  EXPECT_EQ(rig.core.editor.dampingSlider.position(), 77);
  // The legacy read is a single 22-byte memory read at 0x55A7, with no identification exchange
  // before it.
  ASSERT_EQ(rig.sim.adapter().commands().size(), 1u);
  const device::Report& read = rig.sim.adapter().commands()[0];
  EXPECT_EQ(read[device::kCommandByte], device::kCmdMemoryRead);
  EXPECT_EQ(readWord(read, device::kAddressHighByte), 0x55A7);
  EXPECT_EQ(read[device::kLengthByte], 22);
}

TEST(Read, FailuresAtEachExchangeGiveTheirLines) {
  struct Case {
    ServoFamily family;
    int exchange;
    Fault fault;
    const char* line;
    ServoFamily familyAfter;
  };
  // Exchanges count from 0 for each click. For Type3, exchange 0 fails with Error 02 and resets
  // the family to None, emptying the name and firmware labels; later exchanges give Error 03 and
  // keep the family.
  const Case cases[] = {
      {ServoFamily::Type3, 0, Fault::WriteFails, "Error 02:Please check connect of module!",
       ServoFamily::None},
      {ServoFamily::Type3, 0, Fault::StatusNonZero, "Error 02:Please check connect of module!",
       ServoFamily::None},
      {ServoFamily::Type3, 1, Fault::NoReply, "Error 03:Can't read parameter!", ServoFamily::Type3},
      {ServoFamily::Type3, 2, Fault::AckZero, "Error 03:Can't read parameter!", ServoFamily::Type3},
      {ServoFamily::Legacy, 0, Fault::ReadFails, "Error 03:Can't read parameter!",
       ServoFamily::Legacy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << device::familyName(c.family) << " exchange " << c.exchange
                                      << " fault " << int(c.fault));
    Rig rig;
    rig.attach(c.family);
    rig.sim.adapter().injectFault(c.fault, c.exchange);
    rig.core.form.readButton.click();
    EXPECT_EQ(lastLine(rig), c.line);
    EXPECT_EQ(rig.core.state.family, c.familyAfter);
    if (c.familyAfter == ServoFamily::None) {
      EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ");
      EXPECT_EQ(rig.core.form.reducedFirmwareLabel.text(), "Firmware: ");
      EXPECT_EQ(rig.core.state.servoName, "");
    }
  }
}

TEST(Write, RefusesWithoutAServo) {
  Rig rig;
  rig.plugAdapter();
  rig.tick();
  rig.sim.adapter().clearCommands();
  // With an adapter but no servo, write is refused before sending anything.
  rig.core.form.writeButton.click();
  EXPECT_EQ(lastLine(rig), "Error 05:Please check connect or module");
  EXPECT_TRUE(rig.sim.adapter().commands().empty());
}

TEST(Write, SendsTheEditorsFieldsOverTheServosOwnBytes) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  const std::vector<std::uint8_t> before(servo(rig).parameterBlock().begin(),
                                         servo(rig).parameterBlock().end());
  rig.core.editor.travelSlider.setPosition(99);
  rig.core.editor.overloadBox.setChecked(false);
  // These change on the servo after the editor showed its block; write reads the servo's current
  // block and lays the editor's fields over it, so they survive.
  servo(rig).parameterBlock()[53] = 17;  // changed on the servo since it was shown
  servo(rig).parameterBlock()[30] = 0xEE;
  rig.core.form.writeButton.click();
  EXPECT_EQ(lastLine(rig), "Success write parameter!");
  const auto block = servo(rig).parameterBlock();
  // The editor's travel lands in both travel bytes.
  EXPECT_EQ(block[4], 99);
  EXPECT_EQ(block[5], 99);
  EXPECT_EQ(block[53], 17);  // overload off: the servo's levels go back as read
  EXPECT_EQ(block[30], 0xEE);
  EXPECT_EQ(block[37] & 0x80, 0);
  EXPECT_EQ(block[72], before[72]);
}

TEST(Write, FailuresAtEachExchangeGiveTheirLines) {
  struct Case {
    ServoFamily family;
    int exchange;
    Fault fault;
    const char* line;
  };
  // For Type3 and Type4, exchanges 0 and 1 are the read of the servo's current block and give
  // Error 04, and 2 and 3 are the write and give Error 06. The legacy servo has one exchange of
  // each.
  const Case cases[] = {
      {ServoFamily::Type3, 0, Fault::ReadFails, "Error 04:Can't read parameter!"},
      {ServoFamily::Type3, 1, Fault::StatusNonZero, "Error 04:Can't read parameter!"},
      {ServoFamily::Type3, 2, Fault::WriteFails, "Error 06:Can't write parameter!"},
      {ServoFamily::Type3, 3, Fault::AckZero, "Error 06:Can't write parameter!"},
      {ServoFamily::Type4, 3, Fault::NoReply, "Error 06:Can't write parameter!"},
      {ServoFamily::Legacy, 0, Fault::AckZero, "Error 04:Can't read parameter!"},
      {ServoFamily::Legacy, 1, Fault::ReadFails, "Error 06:Can't write parameter!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << device::familyName(c.family) << " exchange " << c.exchange
                                      << " fault " << int(c.fault));
    Rig rig;
    rig.attach(c.family);
    rig.sim.adapter().injectFault(c.fault, c.exchange);
    rig.core.form.writeButton.click();
    EXPECT_EQ(lastLine(rig), c.line);
  }
}

TEST(Write, SendsALegacyBlockAsOneFrameAndKeepsTheBlockForSave) {
  Rig rig;
  rig.attach(ServoFamily::Legacy);
  rig.core.editor.dampingSlider.setPosition(66);
  rig.core.editor.inversionBox.setChecked(true);
  rig.sim.adapter().clearCommands();
  rig.core.form.writeButton.click();
  EXPECT_EQ(lastLine(rig), "Success write parameter!");

  const auto& commands = rig.sim.adapter().commands();
  // Two commands: the 22-byte read of the current block, then a single 23-byte write at 0x55A9
  // that holds the frame.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(readWord(commands[0], device::kAddressHighByte), 0x55A7);
  EXPECT_EQ(commands[0][device::kLengthByte], 22);
  const device::Report& write = commands[1];
  EXPECT_EQ(write[device::kCommandByte], device::kCmdMemoryWrite);
  EXPECT_EQ(readWord(write, device::kAddressHighByte), 0x55A9);
  EXPECT_EQ(write[device::kLengthByte], 23);
  EXPECT_EQ(write[device::kDataOffset], 0xA9);

  const auto block = servo(rig).parameterBlock();
  EXPECT_EQ(block[1], 66);
  EXPECT_EQ(block[20] & 0x01, 0x01);
  // The frame's last byte is the low byte of the sum of the first 21 bytes the servo now holds.
  unsigned sum = 0;
  for (std::size_t i = 0; i < 21; ++i)
    sum += block[i];
  EXPECT_EQ(write[device::kDataOffset + 22], sum & 0xFF);
  // The state's working block equals what the servo now holds.
  EXPECT_TRUE(std::equal(block.begin(), block.end(), rig.core.state.workingBlock.begin()));
}

TEST(Default, RestoresTheFactoryBlockOrSaysItCouldNot) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  servo(rig).parameterBlock()[4] = 1;
  // Enabled by hand, so the click reaches the restore whatever the plug-in decided.
  rig.core.form.defaultButton.setEnabled(true);
  rig.core.form.defaultButton.click();
  EXPECT_EQ(lastLine(rig), "Success to default!");
  EXPECT_EQ(servo(rig).parameterBlock()[4], servo(rig).factoryBlock()[4]);

  // Replies to the restore command with ack 1 but 0x55 in the first data byte, which must still
  // count as failure; returning nullopt lets every other command through to the simulated servo.
  rig.sim.adapter().intercept = [](const device::Report& command) -> std::optional<device::Report> {
    if (command[device::kCommandByte] != device::kCmdRestoreDefaults)
      return std::nullopt;
    device::Report reply{};
    reply[device::kReplyAckByte] = 1;
    reply[device::kDataOffset] = 0x55;
    return reply;
  };
  rig.core.form.defaultButton.click();
  EXPECT_EQ(lastLine(rig), "Error! Can't set default!");
  // Cleared so the next case takes the normal path with an injected fault.
  rig.sim.adapter().intercept = nullptr;

  rig.sim.adapter().injectFault(Fault::NoReply);
  rig.core.form.defaultButton.click();
  EXPECT_EQ(lastLine(rig), "Error! Can't set default!");
}

TEST(Default, SaysNothingWithoutAnAdapter) {
  Rig rig;
  rig.core.form.defaultButton.click();
  // Only the start-up line is in the log: default without an adapter logs nothing.
  EXPECT_EQ(rig.log(), (std::vector<std::string>{"V0.5"}));
}

TEST(PlugIn, ShowsTheNewServosBlockInTheEditor) {
  const std::pair<ServoFamily, std::function<int(const EditorForm&)>> cases[] = {
      {ServoFamily::Type3, [](const EditorForm& e) { return e.travelSlider.position(); }},
      {ServoFamily::Type4, [](const EditorForm& e) { return e.reducedPwmPowerSlider.position(); }},
      {ServoFamily::Legacy, [](const EditorForm& e) { return e.travelSlider.position(); }},
  };
  // Values the simulated factory blocks hold: travel 180 for Type3, 220 on the Type4 reduced PWM
  // bar, and travel 200 for the legacy servo.
  const int expected[] = {180, 220, 200};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Rig rig;
    rig.attach(cases[i].first);
    EXPECT_EQ(cases[i].second(rig.core.editor), expected[i]) << i;
  }
}

}  // namespace
}  // namespace servotune::params
