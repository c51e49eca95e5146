#pragma once

// The HID devices that hidapi lists, as the seam describes them.

#include <cstdint>
#include <vector>

#include "device/hid.h"

namespace servotune::device {

// Every device with these ids, once each, whether claimed or not, without opening any.
std::vector<DeviceListing> listHidapiDevices(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace servotune::device
