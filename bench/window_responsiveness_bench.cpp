// How well the window answers while the device keeps it waiting: the longest gap between two
// ticks of a 5 ms timer on the window's thread, (a) while the adapter answers nothing for 10 poll
// ticks, (b) during a firmware update of 2048 records at 1000 us per report, (c) during an erase
// that takes 5 s. Each reports max_gap_ms; the window draws on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>

#include "app/confirm_dialog.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "bench/update_package.h"
#include "core/core.h"
#include "device/clock.h"
#include "sim/sim_controller.h"

namespace {

using namespace servotune;

constexpr int kMeterIntervalMs = 5;
constexpr int kSilentPollTicks = 10;
constexpr std::chrono::microseconds kUpdateReportTime{1000};
constexpr int kSlowEraseMs = 5000;
constexpr std::size_t kSmallPackageRecords = 4;

// The window's own host, with the file dialog answered by the package.
struct PackageHost : app::QtHost {
  std::optional<form::FileChoice> openFile(const std::string&, int) override {
    return form::FileChoice{package, 2};
  }
  std::string package;
};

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

void runUntil(const std::function<bool()>& done) {
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The window over a simulated type-3 servo, as the program builds it, with the servo met.
struct Session {
  Session() {
    sim.adapter().servo = sim::SimServo::make(device::ServoFamily::Type3);
    sim.plugAdapter();
    host.attach(&window, new app::ConfirmDialog(&window));
    core.start();
    window.show();
    window.watchDevices();
    runUntil([this] { return core.state.servoPresent; });
  }

  bool updateEnded() const {
    const auto& last = core.form.log.lines().back();
    return last == "Success Update!" || last.rfind("Error", 0) == 0;
  }
  void update() {
    QTimer::singleShot(0, &window, [this] { core.form.firmwareButton.click(); });
    runUntil([this] { return updateEnded(); });
  }

  device::SystemClock clock;
  sim::SimController sim{clock};
  PackageHost host;
  core::Core core{sim, clock, host};
  app::MainWindow window{core};
};

void report(benchmark::State& state, const GapMeter& meter, bool succeeded) {
  if (!succeeded)
    state.SkipWithError("the operation did not succeed");
  state.counters["max_gap_ms"] = meter.maxGapMs();
}

void SilentAdapterForTenPollTicks(benchmark::State& state) {
  Session session;
  int ticks = 0;
  const auto tick = session.core.form.pollTimer.onTimer;
  session.core.form.pollTimer.onTimer = [&ticks, tick] {
    ++ticks;
    tick();
  };
  for (auto _ : state) {
    session.sim.adapter().setAnswers(false);
    ticks = 0;
    GapMeter meter;
    runUntil([&ticks] { return ticks >= kSilentPollTicks; });
    report(state, meter, session.core.state.busy);
  }
}
BENCHMARK(SilentAdapterForTenPollTicks)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void UpdateOf2048RecordsAt1000Us(benchmark::State& state) {
  Session session;
  const bench::UpdatePackage package(bench::kBenchRecords, session.core.settings.packageKey);
  session.host.package = package.path().string();
  session.sim.adapter().setReportTime(kUpdateReportTime);
  for (auto _ : state) {
    GapMeter meter;
    session.update();
    report(state, meter, session.core.form.log.lines().back() == "Success Update!");
  }
}
BENCHMARK(UpdateOf2048RecordsAt1000Us)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void EraseOfFiveSeconds(benchmark::State& state) {
  Session session;
  const bench::UpdatePackage package(kSmallPackageRecords, session.core.settings.packageKey);
  session.host.package = package.path().string();
  sim::BootSettings slow;
  slow.eraseMs = kSlowEraseMs;
  session.sim.adapter().servo->bootLoader().setSettings(slow);
  for (auto _ : state) {
    GapMeter meter;
    session.update();
    report(state, meter, session.core.form.log.lines().back() == "Success Update!");
  }
}
BENCHMARK(EraseOfFiveSeconds)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
