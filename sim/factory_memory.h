#pragma once

// What a servo of each family holds when it leaves the factory: its identification version
// bytes, its parameter block and, for the legacy servo, its information block.

#include <array>
#include <cstdint>
#include <vector>

#include "device/servo_family.h"
#include "device/servo_info.h"

namespace servotune::sim {

struct FactoryMemory {
  std::array<std::uint8_t, 3> version{};  // identification reply bytes 6..8
  std::vector<std::uint8_t> block;        // 95 bytes, or 22 for the legacy servo
  std::array<std::uint8_t, device::kLegacyInfoBytes> legacyInformation{};
};

// Throws std::invalid_argument for ServoFamily::None: there is no servo to build.
FactoryMemory factoryMemory(device::ServoFamily family);

}  // namespace servotune::sim
