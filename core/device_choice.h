#pragma once

// Where the HID controller comes from: the real adapter through hidapi, or the
// built-in simulator with a servo of the chosen family when --simulate is given.

#include <memory>
#include <string>

#include "device/clock.h"
#include "device/hid.h"

namespace servotune::sim {
class SimController;
}

namespace servotune::core {

struct DeviceOptions {
  std::string simulate;  // empty: real hardware
  std::string simState;  // directory keeping the simulated servo's memory, or empty
};

struct Devices {
  std::unique_ptr<device::HidController> controller;
  sim::SimController* simulator = nullptr;  // the controller, when simulated
};

// Throws std::runtime_error for an unknown family or an unreadable simulator state. The
// simulated adapter is plugged in already; the first enumeration reports it.
Devices chooseDevices(const DeviceOptions& options, device::Clock& clock);

}  // namespace servotune::core
