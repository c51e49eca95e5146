#pragma once

// How the window's program ends. The main window closes (Exit, the window manager, a stop
// signal); the device thread then finishes the exchange under way, gives the adapter back and
// stops, and the program ends with its status. While an operation that changes the servo runs
// the window does not close, and an end that was asked for waits until no operation runs.

#include <functional>

#include "app/device_thread.h"
#include "app/mailbox.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "core/core.h"

namespace servotune::app {

class ProgramEnd {
 public:
  // ended runs on the window's thread once the device thread has stopped, with the status.
  ProgramEnd(MainWindow& window, DeviceThread& device, Mailbox& windowMail, core::Core& core,
             std::function<void(int status)> ended);

  // Dialogs of this host are cancelled when the program is asked to end.
  void cancelDialogsOf(QtHost& host) { host_ = &host; }
  // Ends the program with this status as Exit does: at once, or once the operation that changes
  // the servo now has ended. The first status asked for is the one the program ends with.
  void endWith(int status);
  // A stop signal: the program ends with 128 + its number, as the signal would have ended it.
  void stopSignal(int signal) { endWith(128 + signal); }

 private:
  void tryToEnd();
  void windowClosed();

  MainWindow& window_;
  DeviceThread& device_;
  Mailbox& windowMail_;
  core::Core& core_;
  std::function<void(int)> ended_;
  QtHost* host_ = nullptr;
  int status_ = 0;
  bool endAsked_ = false;
  bool closing_ = false;
};

}  // namespace servotune::app
