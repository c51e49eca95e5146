// The crossing between the window's thread and the device thread: calls run on the thread they
// were sent to, in the order they were sent, and a question waits for its answer.

#include "app/mailbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/crossing.h"
#include "app/device_thread.h"

namespace servotune::app {
namespace {

// Runs the window's loop until the device thread has run everything sent to it before.
void awaitDevice(DeviceThread& device, Mailbox& window) {
  QEventLoop loop;
  device.post([&] { window.post([&loop] { loop.quit(); }); });
  loop.exec();
}

TEST(Mailbox, RunsCallsOnItsThreadInTheOrderEachSenderPostedThem) {
  Mailbox window;
  std::vector<int> ran;
  window.post([&ran] { ran.push_back(0); });
  window.watch();
  EXPECT_EQ(ran, std::vector<int>{0}) << "what waited before the watch runs once it starts";

  bool elsewhere = false;
  std::thread sender([&] {
    for (int i = 1; i <= 100; ++i)
      window.post([&ran, &elsewhere, i] {
        elsewhere |= QThread::currentThread() != QApplication::instance()->thread();
        ran.push_back(i);
      });
  });
  sender.join();
  QApplication::processEvents();

  ASSERT_EQ(ran.size(), 101u);
  for (int i = 0; i <= 100; ++i)
    EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(elsewhere);
}

TEST(Mailbox, AQuestionIsAnsweredOnTheMailboxsThreadAndWhatItThrowsReachesTheAsker) {
  Mailbox window;
  window.watch();
  EXPECT_EQ(ask<int>(window, [] { return 7; }), 7) << "on its own thread it runs at once";

  DeviceThread device;
  device.start([](QObject&) {});
  bool onWindowThread = false;
  int answer = 0;
  std::string thrown;
  device.post([&] {
    answer = ask<int>(window, [&onWindowThread] {
      onWindowThread = QThread::currentThread() == QApplication::instance()->thread();
      return 42;
    });
    try {
      ask<void>(window, [] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error& error) {
      thrown = error.what();
    }
  });
  awaitDevice(device, window);
  EXPECT_EQ(answer, 42);
  EXPECT_TRUE(onWindowThread);
  EXPECT_EQ(thrown, "refused");
}

TEST(DeviceThread, EndsAfterWhatWasSentBeforeAndTakesNoInputOnceTheProgramEnds) {
  Mailbox window;
  window.watch();
  DeviceThread device;
  std::vector<std::string> ran;  // on the device thread, read once it has ended
  Crossing crossing(window, device, [&ran](bool shiftHeld, const std::function<void()>& input) {
    ran.push_back(shiftHeld ? "shift" : "input");
    input();
  });
  device.start([](QObject&) {});
  crossing.toDevice([&ran] { ran.push_back("click"); });
  awaitDevice(device, window);

  device.requestStop();
  crossing.toDevice([&ran] { ran.push_back("late click"); });
  device.post([&ran] { ran.push_back("shut down"); });
  device.quit();
  device.post([&ran] { ran.push_back("after the end"); });
  device.join();

  EXPECT_EQ(ran, (std::vector<std::string>{"input", "click", "shut down"}));
}

}  // namespace
}  // namespace servotune::app
