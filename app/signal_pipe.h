#pragma once

// The stop signals of the window's program: SIGINT, SIGQUIT, SIGTERM and SIGHUP are written by
// their handler to a pipe, and reach the window's event loop from there as a request to end;
// SIGPIPE is ignored. Handlers, not a blocked signal mask, so that a program started from the
// window (the browser) gets the signals as usual.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace servotune::app {

class SignalPipe {
 public:
  // On the window's thread, before any other thread starts.
  explicit SignalPipe(std::function<void(int signal)> stopSignal);
  // The signals act as they did before.
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

 private:
  void readSignals();

  std::function<void(int)> stopSignal_;
  int ends_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace servotune::app
