/*
 * Runs the udev and hidapi controller against whatever HID devices this machine has. Every arrival
 * must name a /dev node and be reported only once across two enumerations, and no message may be
 * produced. Lookups of an unknown node find nothing, and lookups of the adapter find nothing only
 * when none arrived.
 */
#include "device/hidapi/hidapi_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "device/protocol.h"

namespace servotune::device {
namespace {

// This machine has no adapter: the controller must come up, list what is there and find
// nothing to claim, without blocking.
TEST(HidapiControllerTest, EnumeratesThisMachineWithoutAnAdapter) {
  HidapiController controller;
  // A negative event descriptor means device watching could not start, and the test is then
  // skipped rather than failed.
  if (controller.eventFd() < 0)
    GTEST_SKIP() << "udev cannot watch devices here";

  std::set<std::string> arrived;
  bool adapterPresent = false;
  std::string lastMessage;
  controller.setArrivalHandler([&](const DeviceInfo& info) {
    EXPECT_TRUE(arrived.insert(info.identity).second) << info.identity << " arrived twice";
    EXPECT_EQ(info.identity.rfind("/dev/", 0), 0u) << info.identity;
    adapterPresent |= info.vendorId == kAdapterVendorId && info.productId == kAdapterProductId;
  });
  controller.setMessageHandler([&](const std::string& text) { lastMessage = text; });

  controller.enumerate();
  // The second enumerate must not report the same devices again, which the insert check in the
  // handler catches.
  controller.enumerate();
  controller.processEvents();

  EXPECT_EQ(lastMessage, "");
  if (!adapterPresent) {
    EXPECT_EQ(controller.checkOutById(kAdapterVendorId, kAdapterProductId), nullptr);
    EXPECT_TRUE(controller.listDevices(kAdapterVendorId, kAdapterProductId).empty());
  }
  EXPECT_EQ(controller.checkOutByIdentity("/dev/hidraw-none"), nullptr);
}

}  // namespace
}  // namespace servotune::device
