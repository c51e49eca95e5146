/*
 * Keeps the present devices, keyed by identity, and the set of identities this program has
 * claimed. It turns every report it receives, whether from enumeration, hot-plug events or a fresh
 * listing, into at most one onArrival_ call and one onRemoval_ call per change. Presence and
 * claims are stored apart: claim and release touch only claimed_.
 */
#include "device/hidapi/device_registry.h"

#include <algorithm>

namespace servotune::device {

DeviceRegistry::DeviceRegistry(Listener onArrival, Listener onRemoval)
    : onArrival_(std::move(onArrival)), onRemoval_(std::move(onRemoval)) {}

void DeviceRegistry::arrive(const DeviceInfo& info) {
  arriveAll({info});
}

void DeviceRegistry::arriveAll(const std::vector<DeviceInfo>& found) {
  std::vector<DeviceInfo> arrived;
  for (const DeviceInfo& info : found) {
    // Devices are matched by identity alone, through the projection onto DeviceInfo::identity.
    const auto known = std::ranges::find(present_, info.identity, &DeviceInfo::identity);
    if (known != present_.end()) {
      // Same identity and same ids means a second report of one device, as when enumeration and
      // the hot-plug watch both see it, so nothing is reported.
      if (known->vendorId == info.vendorId && known->productId == info.productId)
        continue;
      // The identity now carries other ids, so the old device's removal was missed; it is reported
      // before the new device's arrival.
      leave(info.identity);
    }
    present_.push_back(info);
    arrived.push_back(info);
  }
  // Listeners run only after every new device is in present_.
  for (const DeviceInfo& info : arrived)
    onArrival_(info);
}

void DeviceRegistry::leave(const std::string& identity) {
  const auto known = std::ranges::find(present_, identity, &DeviceInfo::identity);
  if (known == present_.end())
    return;
  // A copy, because erase invalidates the element the listener is handed.
  const DeviceInfo gone = *known;
  present_.erase(known);
  onRemoval_(gone);
}

void DeviceRegistry::update(const std::vector<DeviceInfo>& present) {
  // Identities are gathered first because leave() erases from present_, which would invalidate
  // this loop's iterators.
  std::vector<std::string> gone;
  for (const DeviceInfo& known : present_) {
    if (std::ranges::find(present, known.identity, &DeviceInfo::identity) == present.end())
      gone.push_back(known.identity);
  }
  for (const std::string& identity : gone)
    leave(identity);
  // Devices still present with the same ids are skipped. Example: present_ {A, B} and present {B,
  // C}: A leaves, B is skipped, C arrives.
  arriveAll(present);
}

std::vector<DeviceInfo> DeviceRegistry::unclaimedWithIds(std::uint16_t vendorId,
                                                         std::uint16_t productId) const {
  std::vector<DeviceInfo> matches;
  for (const DeviceInfo& info : present_) {
    if (info.vendorId == vendorId && info.productId == productId &&
        !claimed_.contains(info.identity))
      matches.push_back(info);
  }
  return matches;
}

std::optional<DeviceInfo> DeviceRegistry::unclaimed(const std::string& identity) const {
  const auto match = std::ranges::find(present_, identity, &DeviceInfo::identity);
  if (match == present_.end() || claimed_.contains(identity))
    return std::nullopt;
  return *match;
}

void DeviceRegistry::claim(const std::string& identity) {
  claimed_.insert(identity);
}

void DeviceRegistry::release(const std::string& identity) {
  claimed_.erase(identity);
}

}  // namespace servotune::device
