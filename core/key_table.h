#pragma once

// What a command tells of the parameters without a servo: the keys of a family with the values
// each takes, and the values a parameter block holds.

#include <cstdint>
#include <span>
#include <vector>

#include "device/servo_family.h"
#include "params/parameter_keys.h"

namespace servotune::core {

// The family's keys, each with the values the editor takes for it on a fresh page.
std::vector<params::KeyRange> keyRanges(device::ServoFamily family);
// The values the block holds (at most 95 bytes), shown in an editor of their own.
std::vector<params::NamedValue> blockValues(device::ServoFamily family,
                                            std::span<const std::uint8_t> block);

}  // namespace servotune::core
