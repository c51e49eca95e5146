#pragma once

// Program-wide state of the device link, plain data that the operations set and test directly.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device/hid.h"
#include "device/servo_family.h"

namespace servotune::device {

constexpr std::size_t kParameterBlockSize = 95;

struct ProgramState {
  std::unique_ptr<HidDevice> adapter;  // the claimed adapter, or none
  bool adapterConnected = false;       // set once the adapter check passed
  bool adapterAnnounced = false;       // decides whether a removal is logged

  bool busy = false;
  bool servoPresent = false;
  bool previousPresence = false;
  int probePhase = 0;

  ServoFamily family = ServoFamily::None;
  std::string servoName;
  bool productionDateOk = false;

  // Write reads, encodes and sends from here; Open fills it, Save writes it.
  std::array<std::uint8_t, kParameterBlockSize> workingBlock{};
};

}  // namespace servotune::device
