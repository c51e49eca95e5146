/*
 * Windows controller that polls. Both enumerate() and processEvents() list the adapters again and
 * pass the result to DeviceRegistry::update(), which reports only the differences. A failed
 * hid_init() is recorded and reported on enumerate(), and polling is skipped after that. Checkout
 * locks with a NodeLock, opens with hid_open_path, and claims in the registry, just as on Linux.
 */
#include "device/hidapi/hidapi_windows_controller.h"

#include <hidapi/hidapi.h>

#include "device/hidapi/hidapi_device.h"
#include "device/hidapi/hidapi_listing.h"
#include "device/hidapi/node_lock.h"
#include "device/hidapi/wide_text.h"
#include "device/protocol.h"

namespace servotune::device {

namespace {

std::vector<DeviceInfo> connectedAdapters() {
  std::vector<DeviceInfo> adapters;
  // Only the adapter's ids are listed, once per path.
  for (const DeviceListing& listing : listHidapiDevices(kAdapterVendorId, kAdapterProductId))
    adapters.push_back(listing.info);
  return adapters;
}

std::string hidapiError() {
  const wchar_t* reason = hid_error(nullptr);
  return reason ? wideToUtf8(reason) : std::string("unknown error");
}

}  // namespace

// Delegating first builds the registry before hidapi is started.
HidapiWindowsController::HidapiWindowsController() : HidapiWindowsController(connectedAdapters) {
  // hidapi finds the system's HID functions at run time; a system without them says so here.
  if (hid_init() != 0)
    startProblem_ = "Cannot use HID devices: " + hidapiError() + ".";
}

HidapiWindowsController::HidapiWindowsController(Lister lister)
    : lister_(std::move(lister)),
      registry_(
          std::make_shared<DeviceRegistry>([this](const DeviceInfo& info) { arrived(info); },
                                           [this](const DeviceInfo& info) { removed(info); })) {}

HidapiWindowsController::~HidapiWindowsController() {
  hid_exit();
}

void HidapiWindowsController::enumerate() {
  // After a start failure nothing is listed, so no device ever arrives.
  if (!startProblem_.empty()) {
    message(startProblem_);
    return;
  }
  // The first update runs against an empty registry, so every adapter found is reported as an
  // arrival.
  registry_->update(lister_());
}

void HidapiWindowsController::processEvents() {
  // Each poll lists again: missing adapters leave, then new ones arrive.
  if (startProblem_.empty())
    registry_->update(lister_());
}

std::vector<DeviceListing> HidapiWindowsController::listDevices(std::uint16_t vendorId,
                                                                std::uint16_t productId) {
  return listHidapiDevices(vendorId, productId);
}

std::unique_ptr<HidDevice> HidapiWindowsController::checkOutById(std::uint16_t vendorId,
                                                                 std::uint16_t productId) {
  return claimFirstFree(registry_->unclaimedWithIds(vendorId, productId),
                        [this](const DeviceInfo& info) { return checkOut(info); });
}

std::unique_ptr<HidDevice> HidapiWindowsController::checkOutByIdentity(
    const std::string& identity) {
  const auto info = registry_->unclaimed(identity);
  return info ? checkOut(*info) : nullptr;
}

// The claim is made before hidapi opens the device, and held while the device is claimed.
std::unique_ptr<HidDevice> HidapiWindowsController::checkOut(const DeviceInfo& info) {
  NodeLock lock(info.identity);
  claimFoundInUse(lock.inUse());
  // Another program holds the device's mutex, so this returns with no message of its own.
  if (lock.inUse())
    return nullptr;
  if (!lock.locked()) {
    // The lock's error value is not included in this message.
    message("Cannot claim the HID device " + info.identity + ".");
    return nullptr;
  }
  hid_device* handle = hid_open_path(info.identity.c_str());
  if (!handle) {
    message("Cannot open the HID device " + info.identity + ": " + hidapiError() + ".");
    return nullptr;
  }
  // The device is claimed only after hidapi has opened it.
  registry_->claim(info.identity);
  // Through the weak reference, release does nothing once the registry is gone.
  const std::weak_ptr<DeviceRegistry> registry = registry_;
  return std::make_unique<HidapiDevice>(handle, std::move(lock), info,
                                        [registry, identity = info.identity] {
                                          if (const auto owner = registry.lock())
                                            owner->release(identity);
                                        });
}

}  // namespace servotune::device
