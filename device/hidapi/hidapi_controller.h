#pragma once

// The real HID controller: libudev watches hidraw nodes come and go, hidapi opens them.
// The hot-plug watch is armed on construction, before the host's first enumerate(), so a
// device plugged in between the two is not missed; the registry drops the double report.

#include <memory>
#include <optional>
#include <string>

#include "device/hid.h"
#include "device/hidapi/device_registry.h"

struct udev;
struct udev_device;
struct udev_monitor;

namespace servotune::device {

class HidapiController : public HidController {
 public:
  HidapiController();
  // Claimed devices must be destroyed first: this ends hidapi.
  ~HidapiController() override;
  HidapiController(const HidapiController&) = delete;
  HidapiController& operator=(const HidapiController&) = delete;

  std::unique_ptr<HidDevice> checkOutById(std::uint16_t vendorId, std::uint16_t productId) override;
  std::unique_ptr<HidDevice> checkOutByIdentity(const std::string& identity) override;
  // Through hidapi's enumeration, which reads udev and opens nothing.
  std::vector<DeviceListing> listDevices(std::uint16_t vendorId, std::uint16_t productId) override;
  void enumerate() override;
  // -1 when the hot-plug watch could not be armed; enumerate() then says why.
  int eventFd() const override;
  void processEvents() override;

 private:
  struct UdevDeleter {
    void operator()(udev* context) const;
  };
  struct MonitorDeleter {
    void operator()(udev_monitor* monitor) const;
  };

  void armWatch();
  // The ids, node and serial number of a hidraw device; none when udev cannot tell them.
  static std::optional<DeviceInfo> deviceInfoOf(udev_device* hidraw);
  std::unique_ptr<HidDevice> checkOut(const DeviceInfo& info);
  void reportLockFailure(const std::string& path, int reason);
  void reportOpenFailure(const std::string& path);

  std::unique_ptr<udev, UdevDeleter> udev_;
  std::unique_ptr<udev_monitor, MonitorDeleter> monitor_;
  std::string watchProblem_;
  std::shared_ptr<DeviceRegistry> registry_;
};

}  // namespace servotune::device
