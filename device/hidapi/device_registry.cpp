#include "device/hidapi/device_registry.h"

#include <algorithm>

namespace servotune::device {

DeviceRegistry::DeviceRegistry(Listener onArrival, Listener onRemoval)
    : onArrival_(std::move(onArrival)), onRemoval_(std::move(onRemoval)) {}

void DeviceRegistry::arrive(const DeviceInfo& info) {
  const auto known = std::ranges::find(present_, info.identity, &DeviceInfo::identity);
  if (known != present_.end()) {
    if (known->vendorId == info.vendorId && known->productId == info.productId)
      return;
    leave(info.identity);
  }
  present_.push_back(info);
  onArrival_(info);
}

void DeviceRegistry::leave(const std::string& identity) {
  const auto known = std::ranges::find(present_, identity, &DeviceInfo::identity);
  if (known == present_.end())
    return;
  const DeviceInfo gone = *known;
  present_.erase(known);
  onRemoval_(gone);
}

void DeviceRegistry::update(const std::vector<DeviceInfo>& present) {
  std::vector<std::string> gone;
  for (const DeviceInfo& known : present_) {
    if (std::ranges::find(present, known.identity, &DeviceInfo::identity) == present.end())
      gone.push_back(known.identity);
  }
  for (const std::string& identity : gone)
    leave(identity);
  for (const DeviceInfo& info : present)
    arrive(info);
}

std::optional<DeviceInfo> DeviceRegistry::firstUnclaimed(std::uint16_t vendorId,
                                                         std::uint16_t productId) const {
  const auto match = std::ranges::find_if(present_, [&](const DeviceInfo& info) {
    return info.vendorId == vendorId && info.productId == productId &&
           !claimed_.contains(info.identity);
  });
  if (match == present_.end())
    return std::nullopt;
  return *match;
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
