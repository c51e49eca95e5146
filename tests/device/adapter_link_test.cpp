/*
 * Drives the main window's adapter handling through a Rig of simulated USB devices. It covers the
 * start-up state, claiming an adapter on plug-in or enumeration, forcing its mode, faults during
 * that check, choosing between two adapters, and letting go on unplug or exit. Each test reads the
 * window's log lines, connection badges, poll timer and core state. The order the tests rely on
 * is: plug in, run the adapter check, then announce and start polling.
 */
#include "device/adapter_link.h"

#include <gtest/gtest.h>

#include "device/protocol.h"
#include "tests/support/rig.h"

namespace servotune::device {
namespace {

using testing::Rig;
using Lines = std::vector<std::string>;

// Builds the first line of an announcement: "Info:" followed by the product name the simulated
// adapter reports.
std::string announcedInfo(Rig& rig) {
  return "Info:" + rig.sim.adapter().productName();
}

// Requires that exactly one of the two badges shows and that it sits at left 16. Returns true when
// the connected badge is the visible one.
bool connectedIndicator(const form::MainForm& form) {
  EXPECT_NE(form.connectedBadge.visible(), form.notConnectedBadge.visible());
  EXPECT_EQ((form.connectedBadge.visible() ? form.connectedBadge : form.notConnectedBadge).left(),
            16);
  return form.connectedBadge.visible();
}

TEST(StartUp, WindowStartsDisconnectedWithTheVersionLine) {
  Rig rig;
  // A fresh window's log holds only the version line.
  EXPECT_EQ(rig.log(), Lines{"V0.5"});
  const form::MainForm& form = rig.core.form;
  for (const form::Label* label : {&form.servoNameLabel, &form.reducedServoNameLabel})
    EXPECT_EQ(label->text(), "Servo Name: ");
  for (const form::Label* label : {&form.manufactureLabel, &form.reducedManufactureLabel})
    EXPECT_EQ(label->text(), "Manufacture: ");
  for (const form::Label* label : {&form.firmwareLabel, &form.reducedFirmwareLabel})
    EXPECT_EQ(label->text(), "Firmware: ");
  EXPECT_FALSE(connectedIndicator(form));
  // Polling stays off until an adapter is announced, but its 300 ms interval is already set.
  EXPECT_FALSE(form.pollTimer.enabled());
  EXPECT_EQ(form.pollTimer.intervalMs(), 300);
  EXPECT_EQ(form.parameterPages.activePage(), &form.fullPage);
  EXPECT_EQ(rig.core.cipher.KeyLen(), 16);
}

TEST(StartUp, CipherKeyLengthErrorReachesTheErrorBox) {
  Rig rig;
  // 20 is refused, so the cipher keeps 16. The host's error box receives the caption and text
  // joined by ": ".
  rig.core.cipher.SetKeyLen(20);
  EXPECT_EQ(rig.core.cipher.KeyLen(), 16);
  ASSERT_EQ(rig.host.errors.size(), 1u);
  EXPECT_EQ(rig.host.errors[0], "Error: 密钥长度只能为16，24，32");
}

TEST(AdapterLink, AdapterPresentAtStartupIsAnnouncedByTheFirstEnumeration) {
  Rig rig(/*adapterAtStartup=*/true);
  // An adapter present at start-up is not announced until the simulator enumerates.
  EXPECT_EQ(rig.log(), Lines{"V0.5"});
  rig.sim.enumerate();
  // The announcement replaces the log: the version line is gone and the info line leads.
  EXPECT_EQ(rig.log(), (Lines{announcedInfo(rig), "Adapter plug-in!"}));
  EXPECT_TRUE(connectedIndicator(rig.core.form));
  EXPECT_TRUE(rig.core.form.pollTimer.enabled());
  EXPECT_TRUE(rig.core.state.adapterConnected);
}

// Another program has the adapter: the window says so once and polls until it can have it.
TEST(AdapterLink, AnAdapterInUseByAnotherProgramIsToldOnceAndClaimedWhenFree) {
  Rig rig;
  rig.sim.holdElsewhere(sim::SimController::kAdapterIdentity, true);
  // With the adapter held elsewhere, plugging it in logs one line and leaves the poll timer
  // running so later ticks retry. Three ticks add no repeat of the message.
  rig.plugAdapter();
  rig.tick(3);

  EXPECT_EQ(rig.log(), (Lines{"V0.5", "The adapter sim:adapter is in use by another program."}));
  EXPECT_FALSE(rig.core.state.adapterConnected);
  EXPECT_TRUE(rig.core.form.pollTimer.enabled());

  rig.sim.holdElsewhere(sim::SimController::kAdapterIdentity, false);
  // One tick after the other program lets go is enough for the claim and the announcement.
  rig.tick();
  EXPECT_EQ(rig.log(), (Lines{announcedInfo(rig), "Adapter plug-in!"}));
  EXPECT_TRUE(rig.core.state.adapterConnected);

  rig.sim.unplugAdapter();
  rig.sim.holdElsewhere(sim::SimController::kAdapterIdentity, true);
  // Plugged in again while held elsewhere and then unplugged before it frees, the wait ends and
  // the timer stops.
  rig.plugAdapter();
  rig.sim.unplugAdapter();
  EXPECT_FALSE(rig.core.form.pollTimer.enabled()) << "an adapter gone is waited for no more";
}

// With two adapters plugged in, a program takes the first that no other program holds.
TEST(AdapterLink, AnAdapterInUseIsPassedOverForTheNextFreeOne) {
  Rig rig;
  rig.sim.holdElsewhere(sim::SimController::kAdapterIdentity, true);
  rig.plugAdapter();
  // The first adapter is held elsewhere, so the second is claimed as soon as it arrives, and
  // nothing is left waiting.
  rig.sim.plugSecondAdapter();

  ASSERT_TRUE(rig.core.state.adapter);
  EXPECT_EQ(rig.core.state.adapter->info().identity, sim::SimController::kSecondAdapterIdentity);
  EXPECT_EQ(rig.log(),
            (Lines{"Info:" + rig.sim.secondAdapter().productName(), "Adapter plug-in!"}));
  EXPECT_TRUE(rig.core.state.adapterConnected);
  EXPECT_FALSE(rig.core.adapterLink.waitingForAdapter());
}

TEST(AdapterLink, AdapterInModeZeroIsSwitchedToModeOne) {
  Rig rig;
  // Mode 0 makes the check send three commands: a status read, a mode change carrying 1 in the
  // address-high byte, then a second status read.
  rig.sim.adapter().setMode(0);
  rig.plugAdapter();
  EXPECT_EQ(rig.log(), (Lines{announcedInfo(rig), "Adapter plug-in!"}));
  const auto& sent = rig.sim.adapter().commands();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0][kCommandByte], kCmdAdapterStatus);
  EXPECT_EQ(sent[1][kCommandByte], kCmdAdapterMode);
  EXPECT_EQ(sent[1][kAddressHighByte], 1);  // the mode to set
  EXPECT_EQ(sent[1][kAddressLowByte], 0);
  EXPECT_EQ(sent[2][kCommandByte], kCmdAdapterStatus);
  EXPECT_EQ(rig.sim.adapter().mode(), 1);
}

TEST(AdapterLink, AdapterInAnUnknownModeStaysSilent) {
  Rig rig;
  rig.sim.adapter().setMode(2);
  // Mode 2 gets only the first status read. Nothing is announced and polling stays off. Its later
  // removal is not logged either, since it was never announced.
  rig.plugAdapter();
  EXPECT_EQ(rig.sim.adapter().commands().size(), 1u);  // no attempt to change its mode
  EXPECT_EQ(rig.log(), Lines{"V0.5"});
  EXPECT_FALSE(connectedIndicator(rig.core.form));
  EXPECT_FALSE(rig.core.form.pollTimer.enabled());
  rig.sim.unplugAdapter();
  EXPECT_EQ(rig.log(), Lines{"V0.5"});
}

TEST(AdapterLink, FaultDuringTheAdapterCheck) {
  using sim::Fault;
  // Exchanges of the check with an adapter in mode 0: status read, set mode, status read.
  struct Case {
    // At exchange 1, a failed read, a non-zero status or no reply to the mode change still leads
    // to an announcement. A failed write, a zero acknowledge or a removal at exchange 1 does not.
    // Every fault listed at exchange 0 or 2 stops the announcement.
    Fault fault;
    int exchange;
    bool announced;
  } cases[] = {
      {Fault::WriteFails, 0, false},    {Fault::ReadFails, 0, false},
      {Fault::AckZero, 0, false},       {Fault::StatusNonZero, 0, false},
      {Fault::NoReply, 0, false},       {Fault::Removal, 0, false},
      {Fault::WriteFails, 1, false},    {Fault::AckZero, 1, false},
      {Fault::ReadFails, 1, true},      {Fault::StatusNonZero, 1, true},
      {Fault::NoReply, 1, true},        {Fault::Removal, 1, false},
      {Fault::WriteFails, 2, false},    {Fault::ReadFails, 2, false},
      {Fault::StatusNonZero, 2, false}, {Fault::NoReply, 2, false},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.sim.adapter().setMode(0);
    rig.sim.adapter().injectFault(c.fault, c.exchange);
    rig.plugAdapter();
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.fault) << " at " << c.exchange);
    EXPECT_EQ(rig.core.state.adapterConnected, c.announced);
    EXPECT_EQ(rig.core.form.pollTimer.enabled(), c.announced);
    // An announcement puts the info and plug-in lines in place of the version line, hence 2 lines
    // against 1.
    EXPECT_EQ(rig.log().size(), c.announced ? 2u : 1u);
  }
}

TEST(AdapterLink, SecondAdapterIsNotClaimedButTheHeldOneIsAnnouncedAgain) {
  Rig rig;
  rig.plugAdapter();
  // The user's line disappears because the log is rebuilt when the second adapter arrives. The
  // held adapter is announced again and the second is not claimed.
  rig.core.form.log.append("typed by the user");
  rig.sim.plugSecondAdapter();
  EXPECT_EQ(rig.log(), (Lines{announcedInfo(rig), "Adapter plug-in!"}));
  EXPECT_EQ(rig.core.state.adapter->info().identity, "sim:adapter");
  rig.sim.unplugSecondAdapter();
  // Removing the unclaimed second adapter does not drop the connection.
  EXPECT_TRUE(rig.core.state.adapterConnected);
}

TEST(AdapterLink, ChosenAdapterIsClaimedByItsPathOrSerialNumberAndTheOtherIsLeftAlone) {
  struct Case {
    const char* chosen;
    const char* claimed;  // nothing when none fits
  };
  // chooseAdapter matches either the path "sim:adapter2" or the serial "SIM0002". An empty choice
  // takes the first adapter. A serial that fits neither claims nothing and logs nothing.
  const Case cases[] = {
      {"sim:adapter2", "sim:adapter2"},
      {"SIM0002", "sim:adapter2"},
      {"sim:adapter", "sim:adapter"},
      {"", "sim:adapter"},
      {"SIM0009", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Rig rig;
    rig.core.adapterLink.chooseAdapter(c.chosen);
    // Only the second adapter gets a type-4 servo, so the family shows which adapter is being
    // polled: Type4 for the second, None for the first.
    rig.sim.secondAdapter().servo = sim::SimServo::make(ServoFamily::Type4);
    rig.plugAdapter();
    rig.sim.plugSecondAdapter();
    // Two ticks let polling identify the servo on the claimed adapter.
    rig.tick(2);
    if (c.claimed == nullptr) {
      EXPECT_FALSE(rig.core.state.adapter);
      EXPECT_EQ(rig.log(), Lines{"V0.5"});
      continue;
    }
    ASSERT_TRUE(rig.core.state.adapter);
    EXPECT_EQ(rig.core.state.adapter->info().identity, c.claimed);
    const bool second = std::string(c.claimed) == "sim:adapter2";
    EXPECT_EQ(rig.core.state.family, second ? ServoFamily::Type4 : ServoFamily::None);
    // Unplugging the adapter not chosen changes nothing.
    if (second)
      rig.sim.unplugAdapter();
    else
      rig.sim.unplugSecondAdapter();
    EXPECT_TRUE(rig.core.state.adapterConnected);
  }
}

TEST(AdapterLink, ForeignDevicesChangeNothing) {
  Rig rig;
  rig.plugAdapter();
  rig.sim.adapter().clearCommands();
  // Plugging and unplugging other devices sends no command to the adapter and adds nothing to its
  // two announcement lines.
  rig.sim.plugForeignDevice(0x046D, 0xC077, "mouse");
  rig.sim.plugForeignDevice(0x0471, 0x0001, "same maker, other product");
  rig.sim.unplugForeignDevice("mouse");
  EXPECT_TRUE(rig.sim.adapter().commands().empty());
  EXPECT_EQ(rig.log().size(), 2u);
  EXPECT_TRUE(rig.core.state.adapterConnected);
}

TEST(AdapterLink, UnplugDropsTheAdapterOnce) {
  Rig rig;
  // attach leaves a connected adapter with an identified type-3 servo, so the labels hold servo
  // details before the unplug.
  rig.attach(ServoFamily::Type3);
  ASSERT_NE(rig.core.form.servoNameLabel.text(), "Servo Name: ");
  rig.sim.unplugAdapter();
  EXPECT_EQ(rig.log().back(), "Adapter remove!");
  EXPECT_FALSE(connectedIndicator(rig.core.form));
  EXPECT_FALSE(rig.core.form.pollTimer.enabled());
  EXPECT_FALSE(rig.core.state.adapter);
  // The unplug resets the labels to their bare captions.
  EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ");
  EXPECT_EQ(rig.core.form.firmwareLabel.text(), "Firmware: ");
  const std::size_t lines = rig.log().size();
  // A second unplug followed by a tick adds no log line, so the removal is handled only once.
  rig.sim.unplugAdapter();
  rig.tick();
  EXPECT_EQ(rig.log().size(), lines);
}

TEST(AdapterLink, ReplugWithTheSameServoReportsItAgain) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  rig.sim.unplugAdapter();
  rig.plugAdapter();
  // After a replug the log is rebuilt, and the same servo counts as a new plug-in on the first
  // tick.
  rig.tick();
  EXPECT_EQ(rig.log(), (Lines{announcedInfo(rig), "Adapter plug-in!", "Servo plug-in!"}));
}

TEST(AdapterLink, ExitGivesTheAdapterBack) {
  Rig rig;
  rig.plugAdapter();
  // The exit button only asks the host to close. The adapter is released by shutDown.
  rig.core.form.exitButton.click();
  EXPECT_EQ(rig.host.closeRequests, 1);
  rig.core.shutDown();
  EXPECT_FALSE(rig.core.state.adapter);
  // Released: another program (here, a new claim) may take it.
  EXPECT_TRUE(rig.sim.checkOutById(kAdapterVendorId, kAdapterProductId));
}

}  // namespace
}  // namespace servotune::device
