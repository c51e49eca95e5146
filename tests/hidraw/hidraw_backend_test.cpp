// The real backend (device/hidapi: hidapi's hidraw backend and libudev) in this process, against
// adapters plugged into an emulated kernel.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "device/protocol.h"
#include "sim/sim_servo.h"
#include "tests/hidraw/hidraw_rig.h"
#include "tests/hidraw/without_file_rights.h"

namespace servotune::emulation {
namespace {

using device::kAdapterProductId;
using device::kAdapterVendorId;
using device::ServoFamily;
using Lines = std::vector<std::string>;

// The log of a claimed adapter: its product name, then the plug-in line. Comparing the whole log
// to it checks that the adapter was announced once and only once.
const Lines kAnnounced = {"Info:USB Servo Programmer V1.2", "Adapter plug-in!"};
// Long enough for a reply that is there, short enough not to slow the suite down.
constexpr int kShortTimeoutMs = 50;

// Every other byte stays zero from value-initialisation. The request drives the claimed HidDevice
// directly, past the core.
device::Report statusRequest() {
  device::Report request{};
  request[0] = device::kReportId;
  request[device::kCommandByte] = device::kCmdAdapterStatus;
  request[device::kLengthByte] = device::kAdapterStatusBytes;
  return request;
}

// The rig's core has claimed and announced the first adapter, whose servo is of this family.
void attach(HidrawRig& rig, ServoFamily family) {
  // The servo is set under the bed's mutex, since umockdev answers the node on its own thread.
  rig.bed.withDevices([&] { rig.first.servo = sim::SimServo::make(family); });
  rig.bed.plug(rig.first);
  // Enumeration claims the plugged adapter; two ticks let the core poll it and find its servo.
  rig.core.guarded([&] { rig.controller.enumerate(); });
  rig.tick(2);
}

TEST(HidrawBackend, ListsAdaptersWithTheirProductAndSerial) {
  HidrawRig rig;
  // An empty serial number must still list, as "".
  rig.first.setSerialNumber("");
  // Strings beyond ASCII come through in the command line's "C" locale too.
  rig.second.setProductName("Servoprogrammer für Servos");
  rig.second.setSerialNumber("Nº 2");
  // Nodes are numbered in plug order.
  EXPECT_EQ(rig.bed.plug(rig.first), "/dev/hidraw0");
  EXPECT_EQ(rig.bed.plug(rig.second), "/dev/hidraw1");

  auto listed = rig.controller.listDevices(kAdapterVendorId, kAdapterProductId);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].info.identity, "/dev/hidraw0");
  EXPECT_EQ(listed[0].productName, "USB Servo Programmer V1.2");
  EXPECT_EQ(listed[0].info.serialNumber, "") << "an adapter without a serial number";
  EXPECT_EQ(listed[1].info.identity, "/dev/hidraw1");
  EXPECT_EQ(listed[1].productName, "Servoprogrammer für Servos");
  EXPECT_EQ(listed[1].info.serialNumber, "Nº 2");

  // Choosing by serial makes enumeration claim the second adapter, so the log opens with its
  // product name.
  rig.core.adapterLink.chooseAdapter("Nº 2");
  rig.core.guarded([&] { rig.controller.enumerate(); });
  EXPECT_EQ(rig.log().front(), "Info:Servoprogrammer für Servos");

  // The listing follows the devices now present.
  rig.bed.unplug("/dev/hidraw0");
  listed = rig.controller.listDevices(kAdapterVendorId, kAdapterProductId);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].info.identity, "/dev/hidraw1");
}

TEST(HidrawBackend, AnnouncesAndDropsTheAdapterAsUdevTellsOfIt) {
  // Both orders must give the same single announcement.
  for (const bool pluggedAtStart : {true, false}) {
    SCOPED_TRACE(pluggedAtStart ? "plugged in before start" : "plugged in later");
    HidrawRig rig;
    rig.bed.withDevices([&] { rig.first.servo = sim::SimServo::make(ServoFamily::Type3); });
    std::string node;
    if (pluggedAtStart)
      node = rig.bed.plug(rig.first);
    rig.core.guarded([&] { rig.controller.enumerate(); });
    if (!pluggedAtStart)
      node = rig.bed.plug(rig.first);
    // Enumeration and the monitor both tell of an adapter plugged in before start: once is heard.
    rig.handleDeviceEvents();
    EXPECT_EQ(rig.log(), kAnnounced);
    EXPECT_TRUE(rig.core.form.connectedBadge.visible());

    rig.tick(2);
    EXPECT_EQ(rig.log().back(), "Servo plug-in!");
    EXPECT_EQ(rig.core.form.servoNameLabel.text(), "Servo Name: ST-3015 ");

    // Dropping the adapter waits for the monitor's event, handled here.
    rig.bed.unplug(node);
    rig.handleDeviceEvents();
    EXPECT_EQ(rig.log().back(), "Adapter remove!");
    EXPECT_FALSE(rig.core.state.adapter);
    EXPECT_TRUE(rig.core.form.notConnectedBadge.visible());

    rig.bed.plug(rig.first);
    rig.handleDeviceEvents();
    EXPECT_EQ(rig.log(), kAnnounced) << "plugged in again";
  }
}

TEST(HidrawBackend, AnAdapterOnlyRootMayOpenIsExplained) {
  HidrawRig rig;
  rig.core.guarded([&] { rig.controller.enumerate(); });
  const std::string node = rig.bed.plug(rig.first);
  // The new node refuses to be opened; handling events without file rights makes that refusal
  // reach the backend.
  rig.bed.refuseOpening(node, true);
  runWithoutFileRights([&] { rig.handleDeviceEvents(); });

  // The version line and the explanation, with no announcement.
  ASSERT_EQ(rig.log().size(), 2u);
  EXPECT_EQ(rig.log().front(), "V0.5");
  const std::string& message = rig.log().back();
  EXPECT_NE(message.find("No permission to open the HID device /dev/hidraw0"), std::string::npos)
      << message;
  EXPECT_NE(message.find("only root may open it"), std::string::npos) << message;
  EXPECT_NE(message.find("70-servotune.rules"), std::string::npos) << message;
  EXPECT_FALSE(rig.core.state.adapter);

  // Plugging again makes a new node, and that node is not refused.
  rig.bed.unplug(node);
  rig.bed.plug(rig.first);
  runWithoutFileRights([&] { rig.handleDeviceEvents(); });
  EXPECT_EQ(rig.log(), kAnnounced) << "once the rule is in place and the adapter plugged in again";
}

TEST(HidrawBackend, AReadWaitsItsTimeOutAndLateRepliesQueueUntilDropped) {
  HidrawRig rig;
  attach(rig, ServoFamily::Type3);
  ASSERT_TRUE(rig.core.state.adapter);
  device::HidDevice& adapter = *rig.core.state.adapter;
  device::Report reply{};

  // A silent adapter takes the command and answers nothing: the read waits its whole time-out.
  rig.bed.withDevices([&] { rig.first.setAnswers(false); });
  ASSERT_TRUE(adapter.writeReport(statusRequest()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(adapter.readReport(reply, kShortTimeoutMs));
  // The read must take no less than its full time-out.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortTimeoutMs));
  rig.bed.withDevices([&] { rig.first.setAnswers(true); });

  // A late reply turns up as the next command goes out: both wait in the node's queue.
  rig.bed.withDevices([&] { rig.first.injectFault(sim::Fault::NoReply); });
  ASSERT_TRUE(adapter.writeReport(statusRequest()));
  EXPECT_FALSE(adapter.readReport(reply, kShortTimeoutMs));
  ASSERT_TRUE(adapter.writeReport(statusRequest()));
  EXPECT_TRUE(adapter.readReport(reply, kShortTimeoutMs));
  EXPECT_EQ(reply[device::kDataOffset], device::kAdapterModeReady);
  // A time-out of zero only takes what is already queued: here, the held-back reply.
  EXPECT_TRUE(adapter.readReport(reply, 0));
  EXPECT_FALSE(adapter.readReport(reply, 0)) << "the queue is empty";

  rig.bed.withDevices([&] { rig.first.injectFault(sim::Fault::NoReply); });
  ASSERT_TRUE(adapter.writeReport(statusRequest()));
  EXPECT_FALSE(adapter.readReport(reply, kShortTimeoutMs));
  ASSERT_TRUE(adapter.writeReport(statusRequest()));
  // Dropping empties the queue of both the late reply and the new one.
  adapter.dropPendingInput();
  EXPECT_FALSE(adapter.readReport(reply, 0)) << "both replies were dropped";
}

TEST(HidrawBackend, AnAdapterThatVanishesMidExchangeFailsItThenIsDropped) {
  {
    SCOPED_TRACE("gone as the first chunk of Read's block goes out");
    HidrawRig rig;
    attach(rig, ServoFamily::Type3);
    // The removal fault unplugs the node inside the first write of the read.
    rig.bed.withDevices([&] { rig.first.injectFault(sim::Fault::Removal, 1); });
    rig.core.form.readButton.click();
    // The exchange fails before the removal is heard of; the adapter is dropped only once events
    // are handled.
    EXPECT_EQ(rig.log().back(), "Error 03:Can't read parameter!");
    rig.handleDeviceEvents();
    EXPECT_EQ(rig.log().back(), "Adapter remove!");
    EXPECT_FALSE(rig.core.state.adapter);
  }
  {
    SCOPED_TRACE("pulled out between a command and its reply");
    HidrawRig rig;
    attach(rig, ServoFamily::Type3);
    device::HidDevice& adapter = *rig.core.state.adapter;
    device::Report reply{};
    ASSERT_TRUE(adapter.writeReport(statusRequest()));
    // After the unplug, the open node fails the read and the write, but the core keeps the adapter
    // until the event comes.
    rig.bed.unplug("/dev/hidraw0");
    EXPECT_FALSE(adapter.readReport(reply, kShortTimeoutMs));
    EXPECT_FALSE(adapter.writeReport(statusRequest()));
    rig.handleDeviceEvents();
    EXPECT_EQ(rig.log().back(), "Adapter remove!");
    EXPECT_FALSE(rig.core.state.adapter);
  }
}

TEST(HidrawBackend, ClaimsTheAdapterChosenBySerialAndLeavesTheOtherAlone) {
  HidrawRig rig;
  rig.bed.withDevices([&] {
    rig.first.servo = sim::SimServo::make(ServoFamily::Type3);
    rig.second.servo = sim::SimServo::make(ServoFamily::Type4);
  });
  rig.bed.plug(rig.first);
  rig.bed.plug(rig.second);
  // The second adapter's serial; it sits on /dev/hidraw1.
  rig.core.adapterLink.chooseAdapter("EMU0002");
  rig.core.guarded([&] { rig.controller.enumerate(); });
  ASSERT_TRUE(rig.core.state.adapter);
  EXPECT_EQ(rig.core.state.adapter->info().identity, "/dev/hidraw1");
  rig.tick(2);
  EXPECT_EQ(rig.core.state.family, ServoFamily::Type4);
  EXPECT_EQ(rig.core.form.reducedServoNameLabel.text(), "Servo Name: ST-4020 ");

  // Removing the adapter that was not chosen leaves the claimed one and its log untouched.
  rig.bed.unplug("/dev/hidraw0");
  rig.handleDeviceEvents();
  EXPECT_EQ(rig.log().back(), "Servo plug-in!") << "the other adapter went unheeded";
  EXPECT_TRUE(rig.core.state.adapterConnected);
}

}  // namespace
}  // namespace servotune::emulation
