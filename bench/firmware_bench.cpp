// CPU cost of a whole firmware update against the simulator: a package of 2048 records,
// deciphered, checked, erased and programmed, with no bus timing and a clock that does not
// sleep. The figure to read is the time per record.

#include <benchmark/benchmark.h>

#include "bench/quiet_host.h"
#include "core/core.h"
#include "device/clock.h"
#include "sim/sim_controller.h"
#include "tests/support/update_package.h"

namespace {

using namespace servotune;

void WholeUpdatePerRecord(benchmark::State& state) {
  device::RecordingClock clock;
  sim::SimController sim{clock};
  sim.adapter().servo = sim::SimServo::make(device::ServoFamily::Type3);
  const testing::UpdatePackage package(testing::kBenchRecords, core::Settings{}.packageKey);
  bench::PackageHost host(package.path().string());
  core::Core core{sim, clock, host};
  core.start();
  sim.plugAdapter();
  for (auto _ : state) {
    state.PauseTiming();
    core.form.pollTimer.fire();  // the servo is met anew after each update
    sim.adapter().clearCommands();
    clock.pauses.clear();
    state.ResumeTiming();
    core.form.firmwareButton.click();
  }
  if (core.form.log.lines().back() != "Success Update!")
    state.SkipWithError("the update did not succeed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(testing::kBenchRecords));
  state.counters["per_record"] =
      benchmark::Counter(static_cast<double>(state.iterations() * testing::kBenchRecords),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeUpdatePerRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
