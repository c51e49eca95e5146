// servotune-cli info on the simulator with real pauses: attach, wait for the servo, read its
// information. Reports the adapter protocol's own pauses (floor_ms) and the wall time as a
// multiple of them (x_floor); the command should stay within 1.2 times its floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "cli/session.h"
#include "device/clock.h"

namespace {

using namespace servotune;

// Sleeps as the real clock does and adds up what it slept.
struct PacedClock : device::Clock {
  void sleepMs(int ms) override {
    pausedMs += ms;
    real.sleepMs(ms);
  }
  device::SystemClock real;
  long pausedMs = 0;
};

void InfoOnSimulator(benchmark::State& state, const std::string& family) {
  cli::GlobalOptions options;
  options.simulate = family;
  std::ostringstream log;
  PacedClock clock;
  std::chrono::steady_clock::duration wall{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      cli::Session session(options, log, clock);
      const bool attached = session.attach();
      benchmark::DoNotOptimize(attached && session.waitForServo());
    }
    wall += std::chrono::steady_clock::now() - start;
    log.str("");
  }
  const double runs = static_cast<double>(state.iterations());
  const double floorMs = static_cast<double>(clock.pausedMs) / runs;
  const double wallMs = std::chrono::duration<double, std::milli>(wall).count() / runs;
  state.counters["floor_ms"] = floorMs;
  state.counters["x_floor"] = floorMs > 0 ? wallMs / floorMs : 0;
}
BENCHMARK_CAPTURE(InfoOnSimulator, type3, std::string("type3"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(InfoOnSimulator, legacy, std::string("legacy"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(InfoOnSimulator, type2, std::string("type2"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
