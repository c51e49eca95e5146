#pragma once

// The core on the simulator with the command line's host, as servotune-cli drives it, and a
// clock that only records its pauses.

#include "cli/cli_host.h"
#include "core/core.h"
#include "device/clock.h"
#include "sim/sim_controller.h"

namespace servotune::cli {

struct CliRig {
  CliRig() { core.start(); }

  // Plugs the adapter with a servo of this family and ticks until the plug-in edge has run.
  void attach(device::ServoFamily family) {
    sim.adapter().servo = sim::SimServo::make(family);
    sim.plugAdapter();
    core.form.pollTimer.fire();
    core.form.pollTimer.fire();
  }

  device::RecordingClock clock;
  sim::SimController sim{clock};
  CliHost host;
  core::Core core{sim, clock, host};
};

}  // namespace servotune::cli
