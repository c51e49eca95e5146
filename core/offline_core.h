#pragma once

// The program without a device, for work on parameter files alone: the family is taken as
// current, and no device is ever looked for or claimed.

#include <cstdint>
#include <memory>

#include "core/core.h"
#include "device/clock.h"
#include "device/hid.h"

namespace servotune::core {

class NoDevices : public device::HidController {
 public:
  std::unique_ptr<device::HidDevice> checkOutById(std::uint16_t, std::uint16_t) override {
    return nullptr;
  }
  void enumerate() override {}
};

class OfflineCore {
 public:
  // A family without parameters (none, type-2) leaves Open and Save as they are for it.
  OfflineCore(device::ServoFamily family, form::Host& host);

  Core& core() { return core_; }

 private:
  NoDevices devices_;
  device::SystemClock clock_;
  Core core_;
};

}  // namespace servotune::core
