#pragma once

// The HID_ID property that the kernel gives every HID device in udev: bus, vendor and
// product id in hex, separated by colons ("0003:00000471:000013AA").

#include <cstdint>
#include <optional>
#include <string_view>

namespace servotune::device {

struct HidIds {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

// The vendor and product id, or nothing when the value is malformed or an id exceeds 16 bits.
std::optional<HidIds> parseHidId(std::string_view value);

}  // namespace servotune::device
