/*
 * Tests DeviceRegistry, which knows devices by their identity (the node path) and reports each
 * arrival and removal once, through the two callbacks given at construction. Devices come in
 * either by single arrive and leave calls or, as on Windows, by update with the full current
 * listing, which is compared with what the registry knows. A claim hides a device from the
 * unclaimed lookups, release undoes it, and a removed device is no longer offered.
 */
#include "device/hidapi/device_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servotune::device {
namespace {

// The two adapters share vendor and product ids and differ only by node. The mouse has other ids.
const DeviceInfo kAdapter{0x0471, 0x13AA, "/dev/hidraw2"};
const DeviceInfo kSecondAdapter{0x0471, 0x13AA, "/dev/hidraw5"};
const DeviceInfo kMouse{0x046D, 0xC077, "/dev/hidraw0"};

// Records what the registry reports, as "+node" for an arrival and "-node" for a removal,
// with the ids that came along.
class DeviceRegistryTest : public ::testing::Test {
 protected:
  // Example: '+' with kAdapter gives "+/dev/hidraw2=1137:5034", because the ids are printed in
  // decimal.
  static std::string describe(char sign, const DeviceInfo& info) {
    return sign + info.identity + "=" + std::to_string(info.vendorId) + ":" +
           std::to_string(info.productId);
  }

  std::vector<std::string> events;
  // events is declared before registry, so it is built first and outlives the registry whose
  // callbacks push into it.
  DeviceRegistry registry{
      [this](const DeviceInfo& info) { events.push_back(describe('+', info)); },
      [this](const DeviceInfo& info) { events.push_back(describe('-', info)); }};
};

TEST_F(DeviceRegistryTest, ReportsEachDeviceOnceThoughToldTwice) {
  registry.arrive(kAdapter);
  // A second arrival of a known node is silent, and leaving a node that never arrived (the mouse)
  // reports nothing.
  registry.arrive(kAdapter);
  registry.leave(kMouse.identity);
  registry.leave(kAdapter.identity);
  registry.leave(kAdapter.identity);

  EXPECT_EQ(events, (std::vector<std::string>{describe('+', kAdapter), describe('-', kAdapter)}));
}

// Where devices are learnt of by listing them on every tick, as on Windows.
TEST_F(DeviceRegistryTest, AnUpdateReportsWhatCameAndWentSinceTheLastListing) {
  registry.update({kMouse, kAdapter});
  // Claiming does not make the next identical listing report anything.
  registry.claim(kAdapter.identity);
  registry.update({kMouse, kAdapter});
  // kAdapter's removal is reported although it is claimed, and it comes before the second
  // adapter's arrival from the same update.
  registry.update({kSecondAdapter, kMouse});
  // An empty listing removes everything still known, in arrival order: the mouse, then the second
  // adapter.
  registry.update({});

  EXPECT_EQ(events,
            (std::vector<std::string>{describe('+', kMouse), describe('+', kAdapter),
                                      describe('-', kAdapter), describe('+', kSecondAdapter),
                                      describe('-', kMouse), describe('-', kSecondAdapter)}));
  // The mouse left with the last update, so it is not found as unclaimed.
  EXPECT_FALSE(registry.unclaimed(kMouse.identity));
}

TEST_F(DeviceRegistryTest, NodeReusedWithOtherIdsReportsTheMissedRemovalFirst) {
  registry.arrive(kAdapter);
  const DeviceInfo mouseOnSameNode{kMouse.vendorId, kMouse.productId, kAdapter.identity};
  // The same identity with other ids is taken as a new device on a reused node, so the old
  // device's removal is reported before the new arrival.
  registry.arrive(mouseOnSameNode);

  EXPECT_EQ(events, (std::vector<std::string>{describe('+', kAdapter), describe('-', kAdapter),
                                              describe('+', mouseOnSameNode)}));
}

std::vector<std::string> identities(const std::vector<DeviceInfo>& devices) {
  std::vector<std::string> result;
  for (const DeviceInfo& device : devices)
    result.push_back(device.identity);
  return result;
}

TEST_F(DeviceRegistryTest, ListsTheUnclaimedMatchesInTheOrderTheyArrived) {
  registry.arrive(kMouse);
  registry.arrive(kSecondAdapter);
  registry.arrive(kAdapter);
  // No known device has this product id, so nothing is listed.
  EXPECT_TRUE(registry.unclaimedWithIds(0x0471, 0x0001).empty());

  EXPECT_EQ(identities(registry.unclaimedWithIds(0x0471, 0x13AA)),
            (std::vector<std::string>{kSecondAdapter.identity, kAdapter.identity}));
  registry.claim(kSecondAdapter.identity);
  EXPECT_EQ(identities(registry.unclaimedWithIds(0x0471, 0x13AA)),
            std::vector<std::string>{kAdapter.identity});
  registry.claim(kAdapter.identity);
  EXPECT_TRUE(registry.unclaimedWithIds(0x0471, 0x13AA).empty());

  // Releasing a claim makes the device listed again.
  registry.release(kSecondAdapter.identity);
  EXPECT_EQ(identities(registry.unclaimedWithIds(0x0471, 0x13AA)),
            std::vector<std::string>{kSecondAdapter.identity});
}

// A claim made on hearing of the first device found can already choose the second.
TEST_F(DeviceRegistryTest, DevicesFoundTogetherAreAllKnownBeforeTheFirstIsReported) {
  std::vector<std::size_t> knownAtEachArrival;
  DeviceRegistry together(
      [&](const DeviceInfo&) {
        knownAtEachArrival.push_back(together.unclaimedWithIds(0x0471, 0x13AA).size());
      },
      [](const DeviceInfo&) {});
  // arriveAll records the whole batch before any callback runs. The repeated kAdapter is reported
  // once, so there are three callbacks, and each sees both adapters unclaimed.
  together.arriveAll({kAdapter, kMouse, kSecondAdapter, kAdapter});
  EXPECT_EQ(knownAtEachArrival, (std::vector<std::size_t>{2, 2, 2}));
}

TEST_F(DeviceRegistryTest, FindsAnUnclaimedDeviceByItsIdentity) {
  registry.arrive(kAdapter);
  registry.arrive(kSecondAdapter);
  EXPECT_EQ(registry.unclaimed(kSecondAdapter.identity)->identity, kSecondAdapter.identity);
  registry.claim(kSecondAdapter.identity);
  // A claimed device and a node that never arrived both give an empty result.
  EXPECT_FALSE(registry.unclaimed(kSecondAdapter.identity));
  EXPECT_FALSE(registry.unclaimed("/dev/hidraw9"));
}

TEST_F(DeviceRegistryTest, RemovedDeviceCannotBeClaimed) {
  registry.arrive(kAdapter);
  registry.leave(kAdapter.identity);
  EXPECT_TRUE(registry.unclaimedWithIds(kAdapter.vendorId, kAdapter.productId).empty());
  EXPECT_FALSE(registry.unclaimed(kAdapter.identity));
}

}  // namespace
}  // namespace servotune::device
