#pragma once

// A user's session on the real device path: the core on hidapi and libudev, in a test bed where
// simulated adapters are plugged in as hidraw devices. The core's pauses are recorded, not
// slept; the adapters answer at once.

#include <poll.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "device/clock.h"
#include "device/hidapi/hidapi_controller.h"
#include "sim/sim_adapter.h"
#include "tests/hidraw/test_bed.h"
#include "tests/support/rig.h"

namespace servotune::emulation {

constexpr int kDeviceEventWaitMs = 5000;

struct HidrawRig {
  HidrawRig() {
    first.setSerialNumber("EMU0001");
    second.setSerialNumber("EMU0002");
    core.start();
  }

  // Waits until the udev monitor has news (the bed sends it before plug or unplug returns),
  // then lets the core hear it.
  void handleDeviceEvents() {
    pollfd watched{controller.eventFd(), POLLIN, 0};
    ::poll(&watched, 1, kDeviceEventWaitMs);
    core.guarded([this] { controller.processEvents(); });
  }
  void tick(int times = 1) {
    for (int i = 0; i < times; ++i)
      core.form.pollTimer.fire();
  }
  const std::vector<std::string>& log() const { return core.form.log.lines(); }

  device::RecordingClock clock;
  sim::SimAdapter first{clock};
  sim::SimAdapter second{clock};
  TestBed bed;
  device::HidapiController controller;  // after the bed: its udev monitor listens inside it
  testing::ScriptedHost host;
  core::Core core{controller, clock, host};
};

}  // namespace servotune::emulation
