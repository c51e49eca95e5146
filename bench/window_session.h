#pragma once

// The window as the program builds it, over the simulator on the real clock: the core on its
// device thread, the main window on this one, with the open dialog answered by a package. For
// the benchmarks that time the window while the device works.

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/window_program.h"
#include "core/core.h"
#include "device/clock.h"
#include "sim/sim_controller.h"

namespace servotune::bench {

// The window's own host, with the file dialog answered by the package.
struct PackageHost : app::QtHost {
  using app::QtHost::QtHost;
  std::optional<form::FileChoice> openFile(const std::string&, int) override {
    return form::FileChoice{package, 2};
  }
  std::string package;  // set before the device thread runs
};

// Runs the window's event loop until done() holds.
inline void runUntil(const std::function<bool()>& done) {
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct WindowSession {
  // prepare runs on the simulator before the device thread does.
  explicit WindowSession(const std::function<void(sim::SimController&)>& prepare = {}) {
    sim.adapter().servo = sim::SimServo::make(device::ServoFamily::Type3);
    if (prepare)
      prepare(sim);
    sim.plugAdapter();
    const auto tick = core.form.pollTimer.onTimer;
    core.form.pollTimer.onTimer = [this, tick] {
      ++ticks;
      tick();
    };
    window.onOperationEnded = [this] { ++operationsEnded; };
    window.show();
    program.start();
    runUntil([this] { return onDevice<bool>([this] { return core.state.servoPresent; }); });
  }

  // Runs the step on the device thread and waits for its result on the window's loop.
  template <typename Result>
  Result onDevice(const std::function<Result()>& step) {
    QEventLoop loop;
    std::optional<Result> result;
    program.deviceThread.post([&] {
      result.emplace(step());
      program.windowMail.post([&loop] { loop.quit(); });
    });
    loop.exec();
    return *result;
  }
  // From now on the adapter answers nothing; the poll ticks are counted from zero.
  void silenceAdapter() {
    onDevice<bool>([this] {
      sim.adapter().setAnswers(false);
      ticks = 0;
      return true;
    });
  }
  std::string lastLine() {
    return onDevice<std::string>([this] { return core.form.log.lines().back(); });
  }
  // Clicks UPF as the user does and runs the window until the update has ended.
  void update() {
    const int ended = operationsEnded;
    window.findChild<QAbstractButton*>("imgUPF")->click();
    runUntil([this, ended] { return operationsEnded > ended; });
  }

  device::SystemClock clock;
  sim::SimController sim{clock};
  app::WindowProgram<PackageHost> program{sim, clock};
  core::Core& core = program.core;
  app::MainWindow& window = *program.window;
  PackageHost& host = program.host;
  std::atomic<int> ticks{0};  // poll ticks, counted on the device thread
  int operationsEnded = 0;
};

// The main() of a benchmark that drives the window: on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another.
inline int runWindowBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace servotune::bench
