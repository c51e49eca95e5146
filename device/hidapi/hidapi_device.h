#pragma once

// One claimed HID device, opened through hidapi's hidraw backend.

#include <functional>
#include <string>

#include "device/hid.h"
#include "device/hidapi/node_lock.h"

struct hid_device_;

namespace servotune::device {

class HidapiDevice : public HidDevice {
 public:
  // Takes over the open handle and the lock on its node; on destruction closes the handle,
  // lets the lock go and calls release.
  HidapiDevice(hid_device_* handle, NodeLock lock, DeviceInfo info, std::function<void()> release);
  ~HidapiDevice() override;
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  const DeviceInfo& info() const override { return info_; }
  bool writeReport(const Report& report) override;
  // Leaves report as it was when nothing arrives within timeoutMs or the read fails.
  bool readReport(Report& report, int timeoutMs) override;
  void dropPendingInput() override;
  // Empty when the device does not give one.
  std::string productName() override;

 private:
  hid_device_* handle_;
  NodeLock lock_;
  DeviceInfo info_;
  std::function<void()> release_;
};

}  // namespace servotune::device
