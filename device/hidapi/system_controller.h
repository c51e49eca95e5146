#pragma once

// The controller of the real HID devices on this platform: hidapi with libudev on Linux,
// hidapi's Windows backend on Windows.

#include <memory>

#include "device/hid.h"

namespace servotune::device {

std::unique_ptr<HidController> makeSystemController();

}  // namespace servotune::device
