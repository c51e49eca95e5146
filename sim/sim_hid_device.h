#pragma once

// One plugged-in virtual HID device and the object a claim hands out for it.

#include <memory>
#include <string>

#include "device/hid.h"
#include "sim/sim_adapter.h"

namespace servotune::sim {

// Lives as long as the device stays plugged in; a new plug is a new attachment.
struct Attachment {
  device::DeviceInfo info;
  SimAdapter* adapter = nullptr;  // none for a foreign device
  std::string productName;        // of a foreign device
  bool connected = true;
  bool claimed = false;
};

class SimHidDevice : public device::HidDevice {
 public:
  explicit SimHidDevice(std::shared_ptr<Attachment> attachment);
  ~SimHidDevice() override;

  const device::DeviceInfo& info() const override { return attachment_->info; }
  bool writeReport(const device::Report& report) override;
  // Waits on the adapter's clock as hidraw does; a device that is gone fails at once.
  bool readReport(device::Report& report, int timeoutMs) override;
  void dropPendingInput() override;
  std::string productName() override;

 private:
  std::shared_ptr<Attachment> attachment_;
};

}  // namespace servotune::sim
