/*
 * Simulates the HID controller over two adapters and any number of foreign devices; each plugged
 * device is an Attachment shared with the device objects claimed for it. Unplugging marks the
 * attachment disconnected, so its device objects fail, and tells the removal at once; an adapter
 * that vanishes through its fault is only queued, and its removal is told by processEvents or by
 * the next plug.
 */
#include "sim/sim_controller.h"

#include <algorithm>

#include "device/protocol.h"

namespace servotune::sim {

SimController::SimController(device::Clock& clock) : adapter_(clock), secondAdapter_(clock) {
  // The serial is set before any plug, because plugAdapterNamed copies it into the device info at
  // plug time.
  secondAdapter_.setSerialNumber(kSecondAdapterSerial);
  adapter_.setVanishHandler([this] { vanished(adapter_); });
  secondAdapter_.setVanishHandler([this] { vanished(secondAdapter_); });
}

// Device objects may outlive the controller; they must then fail instead of reaching it.
SimController::~SimController() {
  // Only attachments still plugged are marked here; one unplugged earlier was marked at its
  // unplug.
  for (auto& attachment : plugged_)
    attachment->connected = false;
}

void SimController::plugAdapter() {
  plugAdapterNamed(adapter_, kAdapterIdentity);
}

void SimController::unplugAdapter() {
  unplug(kAdapterIdentity);
}

void SimController::plugSecondAdapter() {
  plugAdapterNamed(secondAdapter_, kSecondAdapterIdentity);
}

void SimController::unplugSecondAdapter() {
  unplug(kSecondAdapterIdentity);
}

void SimController::plugForeignDevice(std::uint16_t vendorId, std::uint16_t productId,
                                      std::string identity) {
  // With no adapter, its device object takes every write, fails every read and gives the fixed
  // product name set here.
  auto attachment = std::make_shared<Attachment>();
  attachment->info = {vendorId, productId, std::move(identity)};
  attachment->productName = "USB Input Device";
  plug(std::move(attachment));
}

void SimController::unplugForeignDevice(const std::string& identity) {
  unplug(identity);
}

bool SimController::isPlugged(const std::string& identity) const {
  return std::any_of(plugged_.begin(), plugged_.end(),
                     [&](const auto& attachment) { return attachment->info.identity == identity; });
}

void SimController::plugAdapterNamed(SimAdapter& adapter, const std::string& identity) {
  auto attachment = std::make_shared<Attachment>();
  // The serial is copied now, so a serial changed later shows only at the next plug.
  attachment->info = {device::kAdapterVendorId, device::kAdapterProductId, identity,
                      adapter.serialNumber()};
  attachment->adapter = &adapter;
  plug(std::move(attachment));
}

// Plugging in what is already plugged in changes nothing. A removal still waiting to be
// told happened before this plug, so it is told first.
void SimController::plug(std::shared_ptr<Attachment> attachment) {
  processEvents();
  if (isPlugged(attachment->info.identity))
    return;
  // A fresh link: replies queued before, and a vanished state, do not carry into the new plug.
  if (attachment->adapter != nullptr)
    attachment->adapter->resetLink();
  plugged_.push_back(attachment);
  arrived(attachment->info);
}

void SimController::unplug(const std::string& identity) {
  const auto found = std::find_if(plugged_.begin(), plugged_.end(), [&](const auto& attachment) {
    return attachment->info.identity == identity;
  });
  if (found == plugged_.end())
    return;
  const std::shared_ptr<Attachment> attachment = *found;
  plugged_.erase(found);
  attachment->connected = false;
  if (attachment->adapter != nullptr)
    attachment->adapter->dropPendingReplies();
  removed(attachment->info);
}

void SimController::vanished(SimAdapter& adapter) {
  const auto found = std::find_if(plugged_.begin(), plugged_.end(), [&](const auto& attachment) {
    return attachment->adapter == &adapter;
  });
  if (found == plugged_.end())
    return;
  (*found)->connected = false;
  // Queued rather than told here; processEvents or the next plug tells it.
  pendingRemovals_.push_back((*found)->info);
  plugged_.erase(found);
}

// As the real controller: an adapter another program holds is passed over for the next one.
std::unique_ptr<device::HidDevice> SimController::checkOutById(std::uint16_t vendorId,
                                                               std::uint16_t productId) {
  // Candidates are the unclaimed devices with both ids, in plug order; claimFirstFree gets them
  // with a function that claims each by identity.
  std::vector<device::DeviceInfo> candidates;
  for (const auto& attachment : plugged_) {
    if (attachment->info.vendorId == vendorId && attachment->info.productId == productId &&
        !attachment->claimed)
      candidates.push_back(attachment->info);
  }
  return claimFirstFree(candidates, [this](const device::DeviceInfo& info) {
    return checkOutByIdentity(info.identity);
  });
}

std::unique_ptr<device::HidDevice> SimController::checkOutByIdentity(const std::string& identity) {
  // A device not plugged, or already claimed, gives nullptr.
  for (auto& attachment : plugged_) {
    if (attachment->info.identity == identity && !attachment->claimed)
      return claim(attachment);
  }
  return nullptr;
}

void SimController::holdElsewhere(const std::string& identity, bool held) {
  // The identities are a set, so holding twice or releasing what is not held changes nothing.
  if (held)
    heldElsewhere_.insert(identity);
  else
    heldElsewhere_.erase(identity);
}

std::unique_ptr<device::HidDevice> SimController::claim(
    const std::shared_ptr<Attachment>& attachment) {
  // A device held elsewhere is reported as found in use and gives nullptr; otherwise the new
  // device object marks the attachment claimed.
  const bool inUse = heldElsewhere_.contains(attachment->info.identity);
  claimFoundInUse(inUse);
  return inUse ? nullptr : std::make_unique<SimHidDevice>(attachment);
}

std::vector<device::DeviceListing> SimController::listDevices(std::uint16_t vendorId,
                                                              std::uint16_t productId) {
  std::vector<device::DeviceListing> listings;
  for (const auto& attachment : plugged_) {
    if (attachment->info.vendorId != vendorId || attachment->info.productId != productId)
      continue;
    // An adapter's product name is read from the adapter now, so setProductName shows at once;
    // claimed devices are listed too.
    listings.push_back({attachment->info, attachment->adapter != nullptr
                                              ? attachment->adapter->productName()
                                              : attachment->productName});
  }
  return listings;
}

void SimController::enumerate() {
  // A handler may plug or unplug; walk a copy.
  const auto present = plugged_;
  for (const auto& attachment : present)
    arrived(attachment->info);
}

void SimController::processEvents() {
  std::vector<device::DeviceInfo> removals;
  // Swapping empties the queue before any handler runs, so a removal queued by a handler waits for
  // the next call instead of changing the list being walked.
  removals.swap(pendingRemovals_);
  for (const auto& info : removals)
    removed(info);
}

}  // namespace servotune::sim
