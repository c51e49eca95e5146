#pragma once

// The HID devices present now, in the order they arrived, and which of them are claimed.
// Enumeration and the hot-plug watch may both tell of one device, and the watch may lose
// events; the registry turns that into one arrival and one removal per device.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/hid.h"

namespace servotune::device {

class DeviceRegistry {
 public:
  using Listener = std::function<void(const DeviceInfo&)>;
  DeviceRegistry(Listener onArrival, Listener onRemoval);

  // Reports a device not known yet; a known one is dropped unless its ids changed, which
  // means its removal was missed: that is reported first.
  void arrive(const DeviceInfo& info);
  // The same for devices found together: all are known before the first is reported, so that
  // a claim made on hearing of one can choose among them all.
  void arriveAll(const std::vector<DeviceInfo>& found);
  // Reports the ids recorded at arrival, since the device's udev entry is gone by now.
  // An unknown identity is ignored.
  void leave(const std::string& identity);
  // Makes the devices present exactly these, for a platform that learns of arrivals and removals
  // only by listing the devices again: the missing ones leave, then the new ones arrive.
  void update(const std::vector<DeviceInfo>& present);

  // The devices with these ids that this program has not claimed, in the order they arrived.
  std::vector<DeviceInfo> unclaimedWithIds(std::uint16_t vendorId, std::uint16_t productId) const;
  std::optional<DeviceInfo> unclaimed(const std::string& identity) const;
  void claim(const std::string& identity);
  void release(const std::string& identity);

 private:
  Listener onArrival_;
  Listener onRemoval_;
  std::vector<DeviceInfo> present_;
  std::set<std::string> claimed_;
};

}  // namespace servotune::device
