#pragma once

// The servo side of the adapter: identification, memory read and write, restore defaults.

#include <optional>

#include "device/hid.h"
#include "sim/sim_servo.h"

namespace servotune::sim {

bool isServoCommand(std::uint8_t command);

// Fills reply bytes 1 onward for a servo command; with no servo in the adapter, or one whose
// firmware an update has erased, only the identification is acknowledged, naming no family.
void answerServoCommand(std::optional<SimServo>& servo, const device::Report& command,
                        device::Report& reply);

}  // namespace servotune::sim
