// The real backend (device/hidapi: hidapi's hidraw backend and libudev) in this process, against
// adapters plugged into an emulated kernel.

#include <gtest/gtest.h>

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

const Lines kAnnounced = {"Info:USB Servo Programmer V1.2", "Adapter plug-in!"};

TEST(HidrawBackend, ListsAdaptersWithTheirProductAndSerial) {
  HidrawRig rig;
  rig.second.setSerialNumber("");
  EXPECT_EQ(rig.bed.plug(rig.first), "/dev/hidraw0");
  EXPECT_EQ(rig.bed.plug(rig.second), "/dev/hidraw1");

  auto listed = rig.controller.listDevices(kAdapterVendorId, kAdapterProductId);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].info.identity, "/dev/hidraw0");
  EXPECT_EQ(listed[0].productName, "USB Servo Programmer V1.2");
  EXPECT_EQ(listed[0].info.serialNumber, "EMU0001");
  EXPECT_EQ(listed[1].info.identity, "/dev/hidraw1");
  EXPECT_EQ(listed[1].info.serialNumber, "") << "an adapter without a serial number";

  rig.bed.unplug("/dev/hidraw0");
  listed = rig.controller.listDevices(kAdapterVendorId, kAdapterProductId);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].info.identity, "/dev/hidraw1");
}

TEST(HidrawBackend, AnnouncesAndDropsTheAdapterAsUdevTellsOfIt) {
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
  rig.bed.refuseOpening(node, true);
  runWithoutFileRights([&] { rig.handleDeviceEvents(); });

  ASSERT_EQ(rig.log().size(), 2u);
  EXPECT_EQ(rig.log().front(), "V0.5");
  const std::string& message = rig.log().back();
  EXPECT_NE(message.find("No permission to open the HID device /dev/hidraw0"), std::string::npos)
      << message;
  EXPECT_NE(message.find("only root may open it"), std::string::npos) << message;
  EXPECT_NE(message.find("70-servotune.rules"), std::string::npos) << message;
  EXPECT_FALSE(rig.core.state.adapter);

  rig.bed.unplug(node);
  rig.bed.plug(rig.first);
  runWithoutFileRights([&] { rig.handleDeviceEvents(); });
  EXPECT_EQ(rig.log(), kAnnounced) << "once the rule is in place and the adapter plugged in again";
}

}  // namespace
}  // namespace servotune::emulation
