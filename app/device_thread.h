#pragma once

// The thread that owns the core in the window: a thread with an event loop of its own (the poll
// timer, the hot-plug notifier, every exchange), fed through its mailbox. The window's thread
// posts to it and never waits for it.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "app/mailbox.h"

class QEventLoop;

namespace servotune::app {

class DeviceThread {
 public:
  DeviceThread() = default;
  ~DeviceThread() { stop(); }
  DeviceThread(const DeviceThread&) = delete;
  DeviceThread& operator=(const DeviceThread&) = delete;

  // Starts the thread's loop; setUp runs on it first, with the object that the thread's timers
  // and notifiers hang on: it lives as long as the loop.
  void start(std::function<void(QObject& home)> setUp);
  void post(std::function<void()> call) { mailbox_.post(std::move(call)); }
  // The program is ending: the poll and the user's input are not taken any more.
  void requestStop() { stopRequested_.store(true); }
  bool stopRequested() const { return stopRequested_.load(); }
  // Ends the loop once the calls posted before have run; those posted after never run.
  void quit();
  void join();
  // Whatever has been asked before: no more input or ticks, the loop ended, the thread gone.
  void stop();
  // On the device thread: the object its timers and notifiers hang on.
  QObject& home() { return *home_; }

 private:
  void run(const std::function<void(QObject&)>& setUp);

  Mailbox mailbox_;
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
  // Only ever touched on the device thread.
  QEventLoop* loop_ = nullptr;
  bool quitting_ = false;
  std::unique_ptr<QObject> home_;
};

}  // namespace servotune::app
