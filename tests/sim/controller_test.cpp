/*
 * Tests the simulated HID controller: arrival and removal notices, enumeration, claiming adapters
 * by vendor and product id or by identity, and what happens to a claimed device that is unplugged,
 * plugged back or outlives its controller. The fixture records each arrival as "+identity" and
 * each removal as "-identity", so tests compare the exact order of notices. A claim returns an
 * owning HidDevice, and destroying it frees the adapter to be claimed again.
 */
#include <gtest/gtest.h>

#include "tests/sim/sim_rig.h"

namespace servotune::sim {
namespace {

using device::kAdapterProductId;
using device::kAdapterVendorId;

class Controller : public ::testing::Test {
 protected:
  Controller() {
    // Also checks that only identities starting with sim:adapter carry the adapter ids, so an
    // adapter without them or a foreign device with them fails the test.
    controller.setArrivalHandler([this](const device::DeviceInfo& info) {
      events.push_back("+" + info.identity);
      EXPECT_EQ(info.vendorId == kAdapterVendorId && info.productId == kAdapterProductId,
                info.identity.starts_with("sim:adapter"));
    });
    controller.setRemovalHandler(
        [this](const device::DeviceInfo& info) { events.push_back("-" + info.identity); });
  }

  // Returns null when nothing with the adapter ids is plugged or every such device is already
  // claimed.
  std::unique_ptr<device::HidDevice> claimAdapter() {
    return controller.checkOutById(kAdapterVendorId, kAdapterProductId);
  }

  // True only if a status command is written and its reply is read within 1000 ms, so a dead or
  // foreign device gives false.
  static bool talks(device::HidDevice& device) {
    device::Report reply{};
    return device.writeReport(testing::command(device::kCmdAdapterStatus, 0, 32)) &&
           device.readReport(reply, 1000);
  }

  device::RecordingClock clock;
  // Declared after clock because it is built from it, and members initialise in declaration order.
  SimController controller{clock};
  std::vector<std::string> events;
};

// A second plugAdapter and a second unplugSecondAdapter raise no event, so six calls give four
// events; enumerate then reports only what is still plugged, in plug order.
TEST_F(Controller, PlugAndUnplugAreToldAtOnceAndEnumerateListsWhatIsPlugged) {
  controller.plugForeignDevice(0x046D, 0xC077, "sim:mouse");
  controller.plugAdapter();
  controller.plugAdapter();
  controller.plugSecondAdapter();
  controller.unplugSecondAdapter();
  controller.unplugSecondAdapter();
  EXPECT_EQ(events, (std::vector<std::string>{"+sim:mouse", "+sim:adapter", "+sim:adapter2",
                                              "-sim:adapter2"}));

  events.clear();
  controller.enumerate();
  EXPECT_EQ(events, (std::vector<std::string>{"+sim:mouse", "+sim:adapter"}));
}

// The mouse is skipped because its ids differ, the adapters are handed out in plug order, and
// resetting first frees sim:adapter for the next claim.
TEST_F(Controller, ClaimTakesTheFirstUnclaimedAdapterAndReleasesOnDestruction) {
  EXPECT_EQ(claimAdapter(), nullptr);
  controller.plugForeignDevice(0x046D, 0xC077, "sim:mouse");
  controller.plugAdapter();
  controller.plugSecondAdapter();

  auto first = claimAdapter();
  auto second = claimAdapter();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->info().identity, "sim:adapter");
  EXPECT_EQ(second->info().identity, "sim:adapter2");
  EXPECT_EQ(claimAdapter(), nullptr);

  first.reset();
  auto again = claimAdapter();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->info().identity, "sim:adapter");
  EXPECT_TRUE(talks(*again));
}

TEST_F(Controller, ListsPluggedDevicesWithTheIdsAndClaimsOneByItsIdentity) {
  controller.plugForeignDevice(0x046D, 0xC077, "sim:mouse");
  controller.plugAdapter();
  controller.plugSecondAdapter();
  controller.secondAdapter().setProductName("Bench 2");
  auto first = claimAdapter();

  // The list keeps the claimed adapter and leaves out the mouse; only the second adapter has a
  // serial and the product name set above.
  const auto listed = controller.listDevices(kAdapterVendorId, kAdapterProductId);
  ASSERT_EQ(listed.size(), 2u) << "claimed or not, foreign devices aside";
  EXPECT_EQ(listed[0].info.identity, "sim:adapter");
  EXPECT_EQ(listed[0].info.serialNumber, "");
  EXPECT_EQ(listed[1].info.serialNumber, "SIM0002");
  EXPECT_EQ(listed[1].productName, "Bench 2");

  // Fails for an identity that is claimed, unknown or already checked out.
  EXPECT_EQ(controller.checkOutByIdentity("sim:adapter"), nullptr) << "claimed already";
  EXPECT_EQ(controller.checkOutByIdentity("sim:adapter3"), nullptr);
  auto second = controller.checkOutByIdentity("sim:adapter2");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->info().serialNumber, "SIM0002");
  EXPECT_EQ(controller.checkOutByIdentity("sim:adapter2"), nullptr);
}

// A handle from before the unplug stays dead and reads an empty product name; only a fresh claim
// talks.
TEST_F(Controller, DeviceOfAnEarlierPlugStaysDeadAfterThePlugComesBack) {
  controller.plugAdapter();
  auto old = claimAdapter();
  ASSERT_TRUE(talks(*old));

  controller.unplugAdapter();
  EXPECT_FALSE(talks(*old));
  controller.plugAdapter();

  EXPECT_FALSE(talks(*old));
  EXPECT_EQ(old->productName(), "");
  auto fresh = claimAdapter();
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(talks(*fresh));
}

// Unplugging does not reset the adapter's mode or its inserted servo.
TEST_F(Controller, AdapterKeepsItsStateAcrossUnplugAndPlug) {
  controller.plugAdapter();
  controller.adapter().setMode(0);
  controller.adapter().servo = SimServo::make(device::ServoFamily::Type4);

  controller.unplugAdapter();
  controller.plugAdapter();

  EXPECT_EQ(controller.adapter().mode(), 0);
  ASSERT_TRUE(controller.adapter().servo);
  EXPECT_EQ(controller.adapter().servo->family(), device::ServoFamily::Type4);
}

// The adapter claim skips the mouse, but its own ids claim it; it never answers, and unplugging it
// by identity raises its removal.
TEST_F(Controller, ForeignDeviceIsClaimedOnlyByItsOwnIdsAndNeverAnswers) {
  controller.plugForeignDevice(0x046D, 0xC077, "sim:mouse");
  EXPECT_EQ(claimAdapter(), nullptr);

  auto mouse = controller.checkOutById(0x046D, 0xC077);
  ASSERT_TRUE(mouse);
  EXPECT_FALSE(talks(*mouse));

  controller.unplugForeignDevice("sim:mouse");
  EXPECT_EQ(events.back(), "-sim:mouse");
}

// After the controller is destroyed at the end of the inner scope, the handle's write and read
// both return false.
TEST(ControllerLifetime, DeviceOutlivingItsControllerFails) {
  device::RecordingClock clock;
  std::unique_ptr<device::HidDevice> device;
  {
    SimController controller{clock};
    controller.plugAdapter();
    device = controller.checkOutById(kAdapterVendorId, kAdapterProductId);
  }
  device::Report report{};
  EXPECT_FALSE(device->writeReport(report));
  EXPECT_FALSE(device->readReport(report, 1000));
}

}  // namespace
}  // namespace servotune::sim
