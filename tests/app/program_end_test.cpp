// How the window's program ends: as Exit does, from a stop signal or the window manager; never in
// the middle of a change to the servo, and soon while the poll waits for a silent adapter.

#include "app/program_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "app/first_frame.h"
#include "app/signal_pipe.h"
#include "tests/app/device_gate.h"
#include "tests/app/window_fixture.h"
#include "tests/support/process.h"
#include "tests/support/update_package.h"

namespace servotune::app {
namespace {

// Attaches a Type3 servo and wires a ProgramEnd whose callback records the status and quits
// whatever loop awaitEnd is running.
struct EndRig : WindowRig {
  EndRig() { attach(device::ServoFamily::Type3); }

  // Runs the window's event loop until the program has ended.
  void awaitEnd() {
    // The program may already have ended before the wait begins; a loop started then would have
    // nothing to quit it but the give-up timer.
    if (status)
      return;
    QEventLoop loop;
    waiting = &loop;
    // The give-up timer bounds the wait, so a program that never ends fails the assertion below
    // instead of hanging the test.
    QTimer::singleShot(kDeviceStepGiveUpMs, &loop, &QEventLoop::quit);
    loop.exec();
    waiting = nullptr;
    ASSERT_TRUE(status) << "the program did not end";
  }

  std::optional<int> status;
  QEventLoop* waiting = nullptr;
  // Members are built in declaration order, so status and waiting exist before end can call back
  // into them.
  ProgramEnd end{*window, device, windowMail, core, [this](int ended) {
                   status = ended;
                   if (waiting != nullptr)
                     waiting->quit();
                 }};
};

TEST(ProgramEnd, AStopSignalAtRestClosesTheWindowAsExitDoesAndEndsWithItsStatus) {
  // Each status is 128 plus the signal's number: SIGINT 2 gives 130, SIGQUIT 3 gives 131, SIGTERM
  // 15 gives 143 and SIGHUP 1 gives 129.
  for (const auto& [signal, status] : {std::pair(SIGINT, 130), std::pair(SIGQUIT, 131),
                                       std::pair(SIGTERM, 143), std::pair(SIGHUP, 129)}) {
    SCOPED_TRACE(signal);
    EndRig rig;
    rig.window->show();
    rig.end.stopSignal(signal);
    rig.awaitEnd();
    EXPECT_EQ(rig.status, status);
    EXPECT_FALSE(rig.window->isVisible());
    // The device thread is joined before core.state is read from this thread.
    rig.device.join();
    EXPECT_FALSE(rig.core.state.adapter) << "the adapter was given back";
  }
}

TEST(ProgramEnd, AStopSignalDuringAnUpdateWaitsForItsEnd) {
  EndRig rig;
  // A package of 16 records, made with the core settings' package key.
  const testing::UpdatePackage package(16, rig.core.settings.packageKey);
  rig.onDevice([&rig, &package] {
    // The answer to the file dialog is queued before the click, so the update the click starts
    // takes this package with filter index 2.
    rig.host.openAnswers.push_back(form::FileChoice{package.path().string(), 2});
  });
  rig.window->show();
  Gate gate;
  // Holding the exchanges stops the update part-way; awaitHeld returns once one exchange is held.
  gate.holdExchanges(rig);
  QTest::mouseClick(rig.widget<QAbstractButton>("imgUPF"), Qt::LeftButton);
  gate.awaitHeld();

  // With the update held, the signal must neither hide the window nor set a status.
  rig.end.stopSignal(SIGTERM);
  QApplication::processEvents();
  EXPECT_TRUE(rig.window->isVisible());
  EXPECT_FALSE(rig.status);

  // Once the update runs on, it finishes and logs its success, and only then does the program end
  // with SIGTERM's 143.
  gate.open();
  rig.awaitEnd();
  EXPECT_EQ(rig.status, 143);
  rig.device.join();
  EXPECT_EQ(rig.core.form.log.lines().back(), "Success Update!");
}

// The exchange under way ends, by its reply or its time-out; no tick comes after it, and the
// adapter is given back.
TEST(ProgramEnd, ClosingWhileThePollWaitsEndsOnceThatExchangeIsOver) {
  EndRig rig;
  rig.watchDevices();
  // The first enumeration announces the adapter anew.
  ASSERT_EQ(rig.log().back(), "Adapter plug-in!");
  rig.tick(2);
  ASSERT_EQ(rig.log().back(), "Servo plug-in!");
  Gate gate;
  gate.holdExchanges(rig);
  rig.device.post([&rig] { rig.core.form.pollTimer.fire(); });
  gate.awaitHeld();
  // The adapter's command count is taken here; an equal count after the end shows that no tick
  // followed the held exchange.
  const std::size_t taken = rig.sim.adapter().commands().size();

  // The window accepts the close, yet no status is set while the exchange is still held.
  EXPECT_TRUE(rig.window->close());
  EXPECT_FALSE(rig.status) << "the tick under way is not cut short";
  gate.open();
  rig.awaitEnd();

  // A close from the window manager ends with status 0, not a signal's status.
  EXPECT_EQ(rig.status, 0);
  rig.device.join();
  EXPECT_EQ(rig.sim.adapter().commands().size(), taken);
  EXPECT_FALSE(rig.core.state.adapter);
}

TEST(SignalPipe, BringsTheStopSignalsToTheEventLoopAndIgnoresABrokenPipe) {
  std::vector<int> taken;
  {
    // The pipe lives only inside this block; once it is destroyed, SIGTERM must be back at its
    // default handler.
    const SignalPipe pipe([&taken](int signal) { taken.push_back(signal); });
    ::raise(SIGHUP);
    ::raise(SIGPIPE);
    ::raise(SIGQUIT);
    ::raise(SIGTERM);
    // The raised signals reach the callback only when the event loop runs, in the order they were
    // raised. SIGPIPE never arrives and does not end the process.
    QApplication::processEvents();
  }
  EXPECT_EQ(taken, (std::vector<int>{SIGHUP, SIGQUIT, SIGTERM}));
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the signal acts as before once the pipe is gone";
}

TEST(ProgramEnd, TheWindowsProgramEndsWithTheSignalsStatus) {
  for (const auto& [signal, status] :
       {std::pair(SIGINT, 130), std::pair(SIGQUIT, 131), std::pair(SIGTERM, 143)}) {
    SCOPED_TRACE(signal);
    testing::ProcessRun run;
    // The whole program runs on a simulated Type3 servo and gets the signal only once it has
    // reported its first frame.
    run.arguments = {"--simulate", "type3", "--report-first-frame"};
    run.interruptWhenOutputHas = kFirstFrameLine;
    run.interruptSignal = signal;
    const auto result = testing::runProcess(SERVOTUNE_PROGRAM, run);
    EXPECT_EQ(result.exitCode, status) << result.err;
  }
}

}  // namespace
}  // namespace servotune::app
