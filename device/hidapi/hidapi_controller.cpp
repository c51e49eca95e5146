/*
 * Linux controller. libudev lists and watches hidraw nodes, and each node becomes a DeviceInfo
 * whose identity is the node path, with ids from the parent hid device's HID_ID and a serial from
 * its HID_UNIQ. These go into a shared DeviceRegistry, whose callbacks call arrived() and
 * removed(). Checking a device out locks its node with NodeLock, opens it through hid_open_path,
 * then marks it claimed. A problem found while arming the watch is kept and reported on every
 * enumerate().
 */
#include "device/hidapi/hidapi_controller.h"

#include <hidapi/hidapi.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "device/hidapi/hid_id.h"
#include "device/hidapi/hidapi_device.h"
#include "device/hidapi/hidapi_listing.h"
#include "device/hidapi/wide_text.h"

namespace servotune::device {

namespace {

// Nodes are enumerated and watched in the hidraw subsystem; HID_ID lives on their parent in the
// hid subsystem.
constexpr const char* kHidrawSubsystem = "hidraw";
constexpr const char* kHidSubsystem = "hid";
constexpr const char* kHidIdProperty = "HID_ID";
// The USB serial number string, empty when the device has none.
constexpr const char* kHidUniqueProperty = "HID_UNIQ";
constexpr const char* kUdevEventSource = "udev";
constexpr std::string_view kActionAdd = "add";
constexpr std::string_view kActionRemove = "remove";
constexpr const char* kUdevRuleFile = "70-servotune.rules";

struct DeviceDeleter {
  void operator()(udev_device* device) const { udev_device_unref(device); }
};
struct EnumerateDeleter {
  void operator()(udev_enumerate* list) const { udev_enumerate_unref(list); }
};
using UdevDevicePtr = std::unique_ptr<udev_device, DeviceDeleter>;
using UdevEnumeratePtr = std::unique_ptr<udev_enumerate, EnumerateDeleter>;

std::string permissionMessage(const std::string& path) {
  return "No permission to open the HID device " + path +
         ": without the udev rule only root may open it. Install the udev rule " + kUdevRuleFile +
         " in /lib/udev/rules.d or /etc/udev/rules.d, run " +
         "\"udevadm control --reload && udevadm trigger\" as root, then plug the adapter in "
         "again.";
}

}  // namespace

void HidapiController::UdevDeleter::operator()(udev* context) const {
  udev_unref(context);
}

void HidapiController::MonitorDeleter::operator()(udev_monitor* monitor) const {
  udev_monitor_unref(monitor);
}

// The registry is held by shared_ptr so that each checked-out device can keep a weak reference to
// it.
HidapiController::HidapiController()
    : registry_(
          std::make_shared<DeviceRegistry>([this](const DeviceInfo& info) { arrived(info); },
                                           [this](const DeviceInfo& info) { removed(info); })) {
  // A failure here shows again, with its reason, when hid_open_path() retries it.
  hid_init();
  armWatch();
}

HidapiController::~HidapiController() {
  hid_exit();
}

void HidapiController::armWatch() {
  // Without a udev context there is neither a watch nor enumeration; the reason is reported on
  // enumerate().
  udev_.reset(udev_new());
  if (!udev_) {
    watchProblem_ = "Cannot list USB devices: udev is not available.";
    return;
  }
  monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), kUdevEventSource));
  // errno is read right after monitor creation so that, if creation failed, -errno gives the
  // reason; the later libudev calls return negative errno values themselves.
  int result = -errno;
  if (monitor_) {
    result =
        udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), kHidrawSubsystem, nullptr);
    if (result >= 0)
      result = udev_monitor_enable_receiving(monitor_.get());
  }
  if (!monitor_ || result < 0) {
    // Dropping the monitor makes eventFd() return -1 and processEvents() do nothing.
    monitor_.reset();
    watchProblem_ = "Cannot watch for USB devices being plugged in or out: " +
                    std::string(std::strerror(-result)) + ".";
  }
}

int HidapiController::eventFd() const {
  return monitor_ ? udev_monitor_get_fd(monitor_.get()) : -1;
}

void HidapiController::enumerate() {
  if (!watchProblem_.empty())
    message(watchProblem_);
  if (!udev_)
    return;
  const UdevEnumeratePtr list(udev_enumerate_new(udev_.get()));
  // If listing fails, the registry is left unchanged and no message is given.
  if (!list || udev_enumerate_add_match_subsystem(list.get(), kHidrawSubsystem) < 0 ||
      udev_enumerate_scan_devices(list.get()) < 0)
    return;
  std::vector<DeviceInfo> found;
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get())) {
    const UdevDevicePtr hidraw(
        udev_device_new_from_syspath(udev_.get(), udev_list_entry_get_name(entry)));
    if (!hidraw)
      continue;
    if (auto info = deviceInfoOf(hidraw.get()))
      found.push_back(std::move(*info));
  }
  // All devices are passed at once, so arrival handlers can see every adapter.
  registry_->arriveAll(found);
}

void HidapiController::processEvents() {
  if (!monitor_)
    return;
  // The monitor's socket does not block: this ends when the queued events are drained.
  while (const UdevDevicePtr event{udev_monitor_receive_device(monitor_.get())}) {
    const char* action = udev_device_get_action(event.get());
    const char* node = udev_device_get_devnode(event.get());
    if (!action || !node)
      continue;
    // Comparing with a string_view compares the text, not the pointer; actions other than add and
    // remove are ignored.
    if (action == kActionAdd) {
      if (auto info = deviceInfoOf(event.get()))
        registry_->arrive(*info);
    } else if (action == kActionRemove) {
      // Only the node path is used, because it is the identity; the registry reports the ids it
      // recorded at arrival and ignores nodes it does not know.
      registry_->leave(node);
    }
  }
}

std::optional<DeviceInfo> HidapiController::deviceInfoOf(udev_device* hidraw) {
  const char* node = udev_device_get_devnode(hidraw);
  // The parent belongs to the child: no unref.
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, kHidSubsystem, nullptr);
  const char* hidId = hid ? udev_device_get_property_value(hid, kHidIdProperty) : nullptr;
  if (!node || !hidId)
    return std::nullopt;
  // hid is non-null here, because hidId could only be read from it.
  const char* serial = udev_device_get_property_value(hid, kHidUniqueProperty);
  const auto ids = parseHidId(hidId);
  if (!ids)
    return std::nullopt;
  // The identity is the node path, the same key that leave() receives on removal.
  return DeviceInfo{ids->vendorId, ids->productId, node, serial ? serial : ""};
}

std::unique_ptr<HidDevice> HidapiController::checkOutById(std::uint16_t vendorId,
                                                          std::uint16_t productId) {
  // The candidates come in arrival order and exclude devices this program has already claimed.
  return claimFirstFree(registry_->unclaimedWithIds(vendorId, productId),
                        [this](const DeviceInfo& info) { return checkOut(info); });
}

std::unique_ptr<HidDevice> HidapiController::checkOutByIdentity(const std::string& identity) {
  const auto info = registry_->unclaimed(identity);
  return info ? checkOut(*info) : nullptr;
}

// The node is locked before hidapi opens it, and stays locked while the device is claimed.
std::unique_ptr<HidDevice> HidapiController::checkOut(const DeviceInfo& info) {
  NodeLock lock(info.identity);
  claimFoundInUse(lock.inUse());
  // Another program holds the node, so this returns with no message of its own.
  if (lock.inUse())
    return nullptr;
  if (!lock.locked()) {
    reportLockFailure(info.identity, lock.error());
    return nullptr;
  }
  // The node is opened only once locked; if the open fails, the lock is destroyed on return and
  // the node is free again.
  hid_device* handle = hid_open_path(info.identity.c_str());
  if (!handle) {
    reportOpenFailure(info.identity);
    return nullptr;
  }
  // The claim is recorded only after a successful open, so a failed attempt leaves the device
  // available.
  registry_->claim(info.identity);
  // Through the weak reference, release becomes a no-op once the registry is gone.
  const std::weak_ptr<DeviceRegistry> registry = registry_;
  return std::make_unique<HidapiDevice>(handle, std::move(lock), info,
                                        [registry, identity = info.identity] {
                                          if (const auto owner = registry.lock())
                                            owner->release(identity);
                                        });
}

std::vector<DeviceListing> HidapiController::listDevices(std::uint16_t vendorId,
                                                         std::uint16_t productId) {
  return listHidapiDevices(vendorId, productId);
}

void HidapiController::reportLockFailure(const std::string& path, int reason) {
  // EACCES from the lock's open means the node's permissions shut this user out.
  if (reason == EACCES) {
    message(permissionMessage(path));
    return;
  }
  message("Cannot open the HID device " + path + ": " + std::strerror(reason) + ".");
}

void HidapiController::reportOpenFailure(const std::string& path) {
  // The node's permissions are checked again to tell a permission failure apart; errno is read
  // only when access() fails.
  if (access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
    message(permissionMessage(path));
    return;
  }
  // hid_error(nullptr) returns the error of hidapi's last call that was not tied to a device, here
  // hid_open_path.
  const wchar_t* reason = hid_error(nullptr);
  message("Cannot open the HID device " + path + ": " +
          (reason ? wideToUtf8(reason) : std::string("unknown error")) + ".");
}

}  // namespace servotune::device
