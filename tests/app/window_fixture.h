#pragma once

// The main window over a user's session on the simulator, with the core on a device thread of
// its own as in the program: the test works the widgets on the window's thread, and runs the
// session's steps and reads the model on the device thread. The widgets are looked up by the
// names of the controls they show.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <type_traits>

#include "app/crossing.h"
#include "app/device_thread.h"
#include "app/device_watch.h"
#include "app/mailbox.h"
#include "app/main_window.h"
#include "tests/support/rig.h"

namespace servotune::app {

// A step that does not come back within this long has hung.
constexpr int kDeviceStepGiveUpMs = 30000;

struct WindowRig : testing::Rig {
  explicit WindowRig(bool adapterAtStartup = false) : testing::Rig(adapterAtStartup) {
    windowMail.watch();
    window = std::make_unique<MainWindow>(core, crossing);
    device.start([](QObject&) {});
  }
  // The device thread ends before the window and the core go.
  ~WindowRig() { device.stop(); }

  // Runs the step on the device thread and waits for its result, meanwhile running the window's
  // event loop: when it returns, the window has taken every change the device sent before.
  template <typename Step>
  auto onDevice(Step step) -> std::invoke_result_t<Step> {
    using Result = std::invoke_result_t<Step>;
    QEventLoop loop;
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
    device.post([&] {
      if constexpr (std::is_void_v<Result>)
        step();
      else
        result.emplace(step());
      windowMail.post([&] {
        done = true;
        loop.quit();
      });
    });
    QTimer::singleShot(kDeviceStepGiveUpMs, &loop, [&loop] {
      ADD_FAILURE() << "the device thread did not come back";
      loop.quit();
    });
    if (!done)
      loop.exec();
    if constexpr (!std::is_void_v<Result>)
      return std::move(*result);
  }
  // The window has taken every change the device made so far.
  void settle() {
    onDevice([] {});
  }

  // The session's steps, on the device thread.
  void plugAdapter() {
    onDevice([this] { Rig::plugAdapter(); });
  }
  void insertServo(device::ServoFamily family) {
    onDevice([this, family] { Rig::insertServo(family); });
  }
  void removeServo() {
    onDevice([this] { Rig::removeServo(); });
  }
  void tick(int times = 1) {
    onDevice([this, times] { Rig::tick(times); });
  }
  void attach(device::ServoFamily family) {
    onDevice([this, family] { Rig::attach(family); });
  }
  std::vector<std::string> log() {
    return onDevice([this] { return Rig::log(); });
  }
  // What the program watches on the device thread: the poll timer, the hot-plug events and the
  // first enumeration once the loop runs.
  void watchDevices() {
    onDevice([this] { app::watchDevices(core, device.home(), device); });
  }

  template <typename Widget>
  Widget* widget(const char* name) const {
    return window->findChild<Widget*>(QString::fromLatin1(name));
  }
  // Whether the widget shows once the window does (the window itself stays offscreen).
  bool shown(const char* name) const { return widget<QWidget>(name)->isVisibleTo(window.get()); }

  Mailbox windowMail;
  DeviceThread device;
  bool inputShiftHeld = false;  // on the device thread: Shift with the last input
  Crossing crossing{windowMail, device, [this](bool shiftHeld, const std::function<void()>& input) {
                      inputShiftHeld = shiftHeld;
                      core.guarded(input);
                    }};
  std::unique_ptr<MainWindow> window;
};

}  // namespace servotune::app
