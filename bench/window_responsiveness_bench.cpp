// How well the window answers while the device keeps it waiting: the longest gap between two
// ticks of a 5 ms timer on the window's thread, (a) while the adapter answers nothing for 10 poll
// ticks, (b) during a firmware update of 2048 records at 1000 us per report, (c) during an erase
// that takes 5 s. Each reports max_gap_ms. And (d) how long the program takes to end when its
// window is closed while the poll waits for the silent adapter: end_ms. The window draws on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

#include "app/program_end.h"
#include "bench/window_session.h"
#include "tests/support/update_package.h"

namespace {

using namespace servotune;
using bench::runUntil;
using bench::WindowSession;

constexpr int kMeterIntervalMs = 5;
constexpr int kSilentPollTicks = 10;
constexpr std::chrono::microseconds kUpdateReportTime{1000};
constexpr int kSlowEraseMs = 5000;
constexpr std::size_t kSmallPackageRecords = 4;

// The longest wait between two ticks of a short timer on the window's thread.
class GapMeter {
 public:
  GapMeter() {
    timer_.setInterval(kMeterIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { maxGapMs_ = std::max(maxGapMs_, since_.restart()); });
    since_.start();
    timer_.start();
  }
  double maxGapMs() const { return static_cast<double>(maxGapMs_); }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 maxGapMs_ = 0;
};

void report(benchmark::State& state, const GapMeter& meter, bool succeeded) {
  if (!succeeded)
    state.SkipWithError("the operation did not succeed");
  state.counters["max_gap_ms"] = meter.maxGapMs();
}

void SilentAdapterForTenPollTicks(benchmark::State& state) {
  WindowSession session;
  for (auto _ : state) {
    session.silenceAdapter();
    GapMeter meter;
    runUntil([&session] { return session.ticks >= kSilentPollTicks; });
    report(state, meter, session.onDevice<bool>([&session] { return session.core.state.busy; }));
  }
}
BENCHMARK(SilentAdapterForTenPollTicks)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// An update of a package of this many records, once prepare has set the simulator up.
void timeUpdate(benchmark::State& state, std::size_t records,
                const std::function<void(sim::SimController&)>& prepare) {
  const testing::UpdatePackage package(records, core::Settings{}.packageKey);
  WindowSession session(prepare);
  session.host.package = package.path().string();
  for (auto _ : state) {
    GapMeter meter;
    session.update();
    report(state, meter, session.lastLine() == "Success Update!");
  }
}

void UpdateOf2048RecordsAt1000Us(benchmark::State& state) {
  timeUpdate(state, testing::kBenchRecords,
             [](sim::SimController& sim) { sim.adapter().setReportTime(kUpdateReportTime); });
}
BENCHMARK(UpdateOf2048RecordsAt1000Us)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void EraseOfFiveSeconds(benchmark::State& state) {
  timeUpdate(state, kSmallPackageRecords, [](sim::SimController& sim) {
    sim::BootSettings slow;
    slow.eraseMs = kSlowEraseMs;
    sim.adapter().servo->bootLoader().setSettings(slow);
  });
}
BENCHMARK(EraseOfFiveSeconds)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The window closes just as a poll tick starts to wait its whole time-out; the program ends
// once that wait is over.
void CloseWhileThePollWaits(benchmark::State& state) {
  for (auto _ : state) {
    WindowSession session;
    std::optional<int> status;
    app::ProgramEnd end(session.window, session.program.deviceThread, session.program.windowMail,
                        session.core, [&status](int ended) { status = ended; });
    session.silenceAdapter();
    GapMeter meter;  // its ticks also wake this loop, to close as soon as a tick starts
    runUntil([&session] { return session.ticks > 0; });
    QElapsedTimer sinceClose;
    sinceClose.start();
    session.window.close();
    runUntil([&status] { return status.has_value(); });
    state.counters["end_ms"] = static_cast<double>(sinceClose.elapsed());
    state.counters["max_gap_ms"] = meter.maxGapMs();
  }
}
BENCHMARK(CloseWhileThePollWaits)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return servotune::bench::runWindowBenchmarks(argc, argv);
}
