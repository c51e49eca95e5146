#pragma once

// The window's program as the program and the benchmarks put it together: the window's
// mailbox, the device thread, the window's host, the core on the devices, the crossing that
// runs the user's input on the core with its Shift state, and the main window with its
// confirmation dialog, built on the window's thread from the started core. start() lets the
// device thread watch the devices; the device thread ends before the rest goes.

#include <functional>
#include <memory>
#include <utility>

#include "app/confirm_dialog.h"
#include "app/crossing.h"
#include "app/device_thread.h"
#include "app/device_watch.h"
#include "app/mailbox.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "core/core.h"
#include "core/settings.h"
#include "device/clock.h"
#include "device/hid.h"

namespace servotune::app {

// Host is QtHost, or one built like it that answers some dialogs itself.
template <typename Host = QtHost>
struct WindowProgram {
  WindowProgram(device::HidController& controller, device::Clock& clock,
                core::Settings settings = {})
      : core(controller, clock, host, std::move(settings)) {
    windowMail.watch();
    core.start();
    window = std::make_unique<MainWindow>(core, crossing);
    host.attach(window.get(), new ConfirmDialog(window.get()));
  }
  ~WindowProgram() { deviceThread.stop(); }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // From now on the core lives on the device thread, which runs its poll timer, the hot-plug
  // events and the first enumeration.
  void start() {
    deviceThread.start([this](QObject& home) { watchDevices(core, home, deviceThread); });
  }

  Mailbox windowMail;
  DeviceThread deviceThread;
  Host host{windowMail};
  core::Core core;
  Crossing crossing{windowMail, deviceThread,
                    [this](bool shiftHeld, const std::function<void()>& input) {
                      host.noteInputShift(shiftHeld);
                      core.guarded(input);
                    }};
  std::unique_ptr<MainWindow> window;
};

}  // namespace servotune::app
