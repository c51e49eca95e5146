// Wall time of a whole firmware update in the window, on Qt's offscreen platform (or the one
// QT_QPA_PLATFORM names: xcb under Xvfb), against the simulator with each report taking 1000 us
// of real time: 2048 records, the erase, enter, challenge and leave. The bus alone needs two
// reports per exchange; the figure to read is the median ratio of the update's wall time to
// that floor.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "bench/window_session.h"
#include "core/core.h"
#include "device/clock.h"
#include "device/protocol.h"
#include "sim/sim_controller.h"
#include "tests/support/update_package.h"

namespace {

using namespace servotune;

constexpr std::chrono::microseconds kReportTime{1000};
// Enter, challenge, one erase, the records and leave; a command report and a reply each.
constexpr std::size_t kExchanges = 4 + testing::kBenchRecords;

double floorSeconds() {
  return std::chrono::duration<double>(kReportTime * 2 * kExchanges).count();
}

void reportAgainstFloor(benchmark::State& state) {
  state.counters["floor_s"] = floorSeconds();
  state.counters["wall_per_floor"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * floorSeconds(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same number of exchanges with nothing around them: what the bus and this machine's sleeps
// give at best.
void BareExchangesAgainstBusFloor(benchmark::State& state) {
  device::SystemClock clock;
  sim::SimController sim{clock};
  sim.adapter().servo = sim::SimServo::make(device::ServoFamily::Type3);
  sim.adapter().setReportTime(kReportTime);
  device::ProgramState programState;
  device::Transport transport(programState, clock);
  sim.setArrivalHandler([&](const device::DeviceInfo&) {
    programState.adapter = sim.checkOutById(device::kAdapterVendorId, device::kAdapterProductId);
  });
  sim.plugAdapter();
  device::Report command{};
  command[0] = device::kReportId;
  command[device::kCommandByte] = device::kCmdIdentify;
  device::Report reply{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kExchanges; ++i)
      transport.exchange(command, reply);
    sim.adapter().clearCommands();
  }
  reportAgainstFloor(state);
}
// Ten runs of each: read the medians.
constexpr int kRuns = 10;

BENCHMARK(BareExchangesAgainstBusFloor)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRuns);

// From the click on UPF to the window's hearing that the update has ended.
void WindowUpdateAgainstBusFloor(benchmark::State& state) {
  const testing::UpdatePackage package(testing::kBenchRecords, core::Settings{}.packageKey);
  bench::WindowSession session(
      [](sim::SimController& sim) { sim.adapter().setReportTime(kReportTime); });
  session.host.package = package.path().string();
  for (auto _ : state) {
    state.PauseTiming();
    // The poll meets the servo anew after each update.
    bench::runUntil([&session] {
      return session.onDevice<bool>([&session] {
        session.sim.adapter().clearCommands();
        return session.core.state.servoPresent;
      });
    });
    state.ResumeTiming();
    session.update();
  }
  if (session.lastLine() != "Success Update!")
    state.SkipWithError("the update did not succeed");
  reportAgainstFloor(state);
}
BENCHMARK(WindowUpdateAgainstBusFloor)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRuns);

}  // namespace

int main(int argc, char** argv) {
  return servotune::bench::runWindowBenchmarks(argc, argv);
}
