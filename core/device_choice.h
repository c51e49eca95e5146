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

constexpr int kNeverSilent = -1;

struct DeviceOptions {
  std::string simulate;  // empty: real hardware
  std::string simState;  // folder keeping the simulated servos' memory, or empty

  // The simulated boot loader's version text and boot identity (four hex digits); empty
  // leaves its own, V1.3 and A50F.
  std::string simBootVersion;
  std::string simBootId;
  // Real time each simulated report takes, in microseconds.
  int simReportUs = 0;
  // Real time the simulated boot loader's erase takes, in milliseconds.
  int simEraseMs = 0;
  // The simulated adapters fall silent this many milliseconds after start; kNeverSilent: never.
  int simSilentAfterMs = kNeverSilent;

  // The path or serial number of the adapter to use; empty: the first.
  std::string adapter = {};
  // A second simulated adapter, with a servo of this family; empty: none.
  std::string simSecondAdapter = {};
};

constexpr int kSimReportUsMax = 100000;
constexpr int kSimEraseMsMax = 60000;

// Why a text cannot be the simulated boot loader's version text (4 printable ASCII
// characters) or boot identity (4 hex digits); empty when it can.
std::string simBootVersionProblem(const std::string& text);
std::string simBootIdProblem(const std::string& text);

struct Devices {
  std::unique_ptr<device::HidController> controller;
  sim::SimController* simulator = nullptr;  // the controller, when simulated
};

// Throws std::runtime_error for an unknown family, a simulator option out of bounds or a
// simulator state that cannot be used (unreadable, another user's, in use by another program).
// The state folder stays locked for as long as the simulator lives. The simulated adapter is
// plugged in already; the first enumeration reports it.
Devices chooseDevices(const DeviceOptions& options, device::Clock& clock);

}  // namespace servotune::core
