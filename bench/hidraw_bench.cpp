// The real device path against the simulator's, each report taking 1000 us of real time on both:
// servotune-cli info, and a firmware update of 2048 records, through hidapi, libudev and the
// hidraw node of an adapter emulated in a umockdev test bed, and the same through --simulate.
// Each iteration runs both, one after the other; the figure to read is hidraw_per_simulate, the
// real path's wall time over the simulator's (goal: at most 1.05).

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>

#include "bench/quiet_host.h"
#include "cli/session.h"
#include "core/core.h"
#include "core/device_choice.h"
#include "device/clock.h"
#include "device/hidapi/hidapi_controller.h"
#include "sim/sim_controller.h"
#include "tests/hidraw/preload.h"
#include "tests/hidraw/test_bed.h"
#include "tests/support/update_package.h"

namespace {

using namespace servotune;

constexpr int kReportUs = 1000;
constexpr int kServoTicks = 2;

core::DeviceOptions simulatedType3() {
  core::DeviceOptions options;
  options.simulate = "type3";
  options.simReportUs = kReportUs;
  return options;
}

// The device side of a hidraw node, made as --simulate makes its adapter and servo; the node
// keeps real time itself.
struct EmulatedType3 {
  device::RecordingClock clock;
  core::Devices devices = core::chooseDevices(simulatedType3(), clock);
  emulation::TestBed bed;
  std::string node = bed.plug(devices.simulator->adapter());
};

double wallMs(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void reportBoth(benchmark::State& state, double simulatedMs, double hidrawMs) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["simulate_ms"] = simulatedMs / runs;
  state.counters["hidraw_ms"] = hidrawMs / runs;
  state.counters["hidraw_per_simulate"] = hidrawMs / simulatedMs;
}

// What info does, but printing.
bool info(const core::DeviceOptions& options) {
  std::ostringstream log;
  cli::Session session(options, log);
  return session.attach() && session.waitForServo();
}

void InfoThroughHidraw(benchmark::State& state) {
  const EmulatedType3 emulated;
  double simulatedMs = 0;
  double hidrawMs = 0;
  for (auto _ : state) {
    bool identified = true;
    simulatedMs += wallMs([&] { identified &= info(simulatedType3()); });
    hidrawMs += wallMs([&] { identified &= info(core::DeviceOptions{}); });
    if (!identified)
      state.SkipWithError("no servo identified");
  }
  reportBoth(state, simulatedMs, hidrawMs);
}
BENCHMARK(InfoThroughHidraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A core attached to a type-3 servo through this controller, ready to update it.
struct Updater {
  Updater(device::HidController& controller, const std::string& package)
      : controller(controller), host(package), core(controller, clock, host) {
    core.start();
    core.guarded([&] { controller.enumerate(); });
    for (int tick = 0; tick < kServoTicks; ++tick)
      core.form.pollTimer.fire();
  }
  // The servo is met anew after each update.
  bool update() {
    core.form.pollTimer.fire();
    core.form.firmwareButton.click();
    return core.form.log.lines().back() == "Success Update!";
  }

  device::HidController& controller;
  device::SystemClock clock;
  bench::PackageHost host;
  core::Core core;
};

void FirmwareUpdateThroughHidraw(benchmark::State& state) {
  const testing::UpdatePackage package(testing::kBenchRecords, core::Settings{}.packageKey);
  device::SystemClock clock;
  core::Devices simulated = core::chooseDevices(simulatedType3(), clock);
  Updater onSimulator(*simulated.controller, package.path().string());
  const EmulatedType3 emulated;
  device::HidapiController hidapi;
  Updater onHidraw(hidapi, package.path().string());
  double simulatedMs = 0;
  double hidrawMs = 0;
  for (auto _ : state) {
    bool succeeded = true;
    simulatedMs += wallMs([&] { succeeded &= onSimulator.update(); });
    hidrawMs += wallMs([&] { succeeded &= onHidraw.update(); });
    if (!succeeded)
      state.SkipWithError("an update did not succeed");
  }
  reportBoth(state, simulatedMs, hidrawMs);
}
BENCHMARK(FirmwareUpdateThroughHidraw)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  emulation::runUnderPreload(argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
