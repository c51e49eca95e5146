// CPU cost of the device link against the simulator: one poll tick with a servo present, and
// one 95-byte read transaction. The clock does not sleep and the simulator has no delay.

#include <benchmark/benchmark.h>

#include "bench/quiet_host.h"
#include "core/core.h"
#include "device/clock.h"
#include "device/protocol.h"
#include "sim/sim_controller.h"

namespace {

using namespace servotune;

// A core attached to a simulated type-3 servo, past its plug-in edge.
struct Attached {
  Attached() {
    sim.adapter().servo = sim::SimServo::make(device::ServoFamily::Type3);
    core.start();
    sim.plugAdapter();
    core.form.pollTimer.fire();
  }
  device::RecordingClock clock;
  sim::SimController sim{clock};
  bench::QuietHost host;
  core::Core core{sim, clock, host};
};

void PollTickWithServoPresent(benchmark::State& state) {
  Attached rig;
  for (auto _ : state) {
    rig.core.form.pollTimer.fire();
    rig.sim.adapter().clearCommands();
    rig.clock.pauses.clear();
  }
  if (!rig.core.state.servoPresent)
    state.SkipWithError("servo not present");
}
BENCHMARK(PollTickWithServoPresent);

void ReadMemory95Bytes(benchmark::State& state) {
  Attached rig;
  std::uint8_t block[device::kParameterBlockSize];
  for (auto _ : state) {
    const bool ok = rig.core.transport.readMemory(device::kCmdMemoryRead, 0,
                                                  device::kParameterBlockSize, block);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(block);
    rig.sim.adapter().clearCommands();
    rig.clock.pauses.clear();
  }
}
BENCHMARK(ReadMemory95Bytes);

}  // namespace

BENCHMARK_MAIN();
