#pragma once

// hidraw hands a numbered input report over with its report ID first; a device that numbers
// no reports gives only the data. This puts either into the seam's layout, byte 0 the ID.

#include <cstdint>
#include <span>

#include "device/hid.h"

namespace servotune::device {

// A full report (64 bytes) carries its ID; one byte short (63) lacks it and gets the adapter's
// ID in front; anything shorter carries its ID and is padded with zeros.
Report frameInputReport(std::span<const std::uint8_t> received);

}  // namespace servotune::device
