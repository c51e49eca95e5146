#pragma once

// The virtual HID controller: plugs and unplugs the adapter (and a second one, and devices
// of other makers), tells the program of each arrival and removal at once, lists them and
// hands out claimed devices. The first adapter has no serial number, the second has one.
// The adapter is one physical object: its mode, servo and faults stay across unplug and
// plug; only the claimed device object of an earlier plug is dead.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/hid.h"
#include "sim/sim_adapter.h"
#include "sim/sim_hid_device.h"

namespace servotune::sim {

class SimController : public device::HidController {
 public:
  static constexpr const char* kAdapterIdentity = "sim:adapter";
  static constexpr const char* kSecondAdapterIdentity = "sim:adapter2";
  static constexpr const char* kSecondAdapterSerial = "SIM0002";

  explicit SimController(device::Clock& clock);
  ~SimController() override;
  SimController(const SimController&) = delete;
  SimController& operator=(const SimController&) = delete;

  SimAdapter& adapter() { return adapter_; }
  SimAdapter& secondAdapter() { return secondAdapter_; }

  void plugAdapter();
  void unplugAdapter();
  void plugSecondAdapter();
  void unplugSecondAdapter();
  void plugForeignDevice(std::uint16_t vendorId, std::uint16_t productId, std::string identity);
  void unplugForeignDevice(const std::string& identity);
  bool isPlugged(const std::string& identity) const;
  // Another program holds the device with this identity, or lets it go: a claim of it then
  // fails as in use.
  void holdElsewhere(const std::string& identity, bool held);

  std::unique_ptr<device::HidDevice> checkOutById(std::uint16_t vendorId,
                                                  std::uint16_t productId) override;
  std::unique_ptr<device::HidDevice> checkOutByIdentity(const std::string& identity) override;
  std::vector<device::DeviceListing> listDevices(std::uint16_t vendorId,
                                                 std::uint16_t productId) override;
  void enumerate() override;
  // Delivers the removal of an adapter that vanished through the Removal fault.
  void processEvents() override;
  // Tells the user something about the simulator itself, as the program tells its messages.
  void tell(const std::string& text) { message(text); }

 private:
  void plug(std::shared_ptr<Attachment> attachment);
  std::unique_ptr<device::HidDevice> claim(const std::shared_ptr<Attachment>& attachment);
  void plugAdapterNamed(SimAdapter& adapter, const std::string& identity);
  void unplug(const std::string& identity);
  void vanished(SimAdapter& adapter);

  SimAdapter adapter_;
  SimAdapter secondAdapter_;
  std::vector<std::shared_ptr<Attachment>> plugged_;  // in the order they were plugged in
  std::vector<device::DeviceInfo> pendingRemovals_;
  std::set<std::string> heldElsewhere_;
};

}  // namespace servotune::sim
