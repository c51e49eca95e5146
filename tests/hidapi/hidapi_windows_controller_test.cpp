/*
 * Exercises the Windows-style controller. It learns of devices by calling the listing function
 * given at construction on each processEvents tick and comparing the result with the previous
 * listing. The fixture's present vector is that listing, and the handlers record arrivals as
 * "+identity", removals as "-identity" and messages as text.
 */
#include "device/hidapi/hidapi_windows_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/hidapi/node_lock.h"
#include "device/protocol.h"

namespace servotune::device {
namespace {

const DeviceInfo kAdapter{kAdapterVendorId, kAdapterProductId,
                          "\\\\?\\hid#vid_0471&pid_13aa#servotune-absent"};

// The adapters are listed by the test; opening one goes to hidapi, which finds no such device.
class HidapiWindowsControllerTest : public ::testing::Test {
 protected:
  HidapiWindowsControllerTest() {
    controller.setArrivalHandler(
        [this](const DeviceInfo& info) { events.push_back("+" + info.identity); });
    controller.setRemovalHandler(
        [this](const DeviceInfo& info) { events.push_back("-" + info.identity); });
    controller.setMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }

  std::vector<DeviceInfo> present;
  std::vector<std::string> events;
  std::vector<std::string> messages;
  // controller is declared last, so the vectors its callbacks use are built before it and outlive
  // it.
  HidapiWindowsController controller{[this] { return present; }};
};

TEST_F(HidapiWindowsControllerTest, NoticesArrivalAndRemovalOnTheTickAfter) {
  // Trace: enumerate with nothing present reports nothing. The adapter is reported on the tick
  // after it appears, the unchanged tick is silent, and the emptied listing reports the removal.
  controller.enumerate();
  present = {kAdapter};
  controller.processEvents();
  controller.processEvents();
  present.clear();
  controller.processEvents();

  EXPECT_EQ(events, (std::vector<std::string>{"+" + kAdapter.identity, "-" + kAdapter.identity}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(HidapiWindowsControllerTest, AnAdapterThatAnotherProgramHoldsIsLeftAloneAndNotOpened) {
  present = {kAdapter};
  controller.enumerate();
  {
    // A NodeLock held here stands for another program. The claim is refused and flagged as found
    // in use, and no message is logged.
    const NodeLock otherProgram(kAdapter.identity);
    EXPECT_EQ(controller.checkOutById(kAdapterVendorId, kAdapterProductId), nullptr);
    EXPECT_TRUE(controller.lastClaimFoundInUse());
    EXPECT_TRUE(messages.empty());
  }
  // With the lock released, the claim reaches hidapi, whose open fails for this absent path. That
  // logs a message with the quoted prefix and clears the in-use flag.
  EXPECT_EQ(controller.checkOutByIdentity(kAdapter.identity), nullptr);
  EXPECT_FALSE(controller.lastClaimFoundInUse());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Cannot open the HID device " + kAdapter.identity + ": ", 0), 0u)
      << messages[0];
  // The failed open let the claim go.
  EXPECT_TRUE(NodeLock(kAdapter.identity).locked());
}

}  // namespace
}  // namespace servotune::device
