#pragma once

// The real HID controller on Windows: hidapi's Windows backend opens the devices, and a named
// mutex per device path claims one (NodeLock), since hidapi opens devices shared there. Windows
// gives this controller no hot-plug watch: it learns of arrivals and removals by listing the
// adapters again each time the host processes events, on every poll tick.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/hid.h"
#include "device/hidapi/device_registry.h"

namespace servotune::device {

class HidapiWindowsController : public HidController {
 public:
  // The adapters connected now.
  using Lister = std::function<std::vector<DeviceInfo>()>;

  // Starts hidapi and lists the adapters through it.
  HidapiWindowsController();
  // Lists the adapters through lister, for the tests; devices are still opened through hidapi.
  explicit HidapiWindowsController(Lister lister);
  // Claimed devices must be destroyed first: this ends hidapi.
  ~HidapiWindowsController() override;
  HidapiWindowsController(const HidapiWindowsController&) = delete;
  HidapiWindowsController& operator=(const HidapiWindowsController&) = delete;

  std::unique_ptr<HidDevice> checkOutById(std::uint16_t vendorId, std::uint16_t productId) override;
  std::unique_ptr<HidDevice> checkOutByIdentity(const std::string& identity) override;
  std::vector<DeviceListing> listDevices(std::uint16_t vendorId, std::uint16_t productId) override;
  void enumerate() override;
  void processEvents() override;

 private:
  std::unique_ptr<HidDevice> checkOut(const DeviceInfo& info);

  Lister lister_;
  std::string startProblem_;
  std::shared_ptr<DeviceRegistry> registry_;
};

}  // namespace servotune::device
