#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "tests/app/window_fixture.h"

namespace servotune::app {

// Holds the device thread inside the adapter's exchanges until opened, from the first whose
// command the test picks (any, by default): the test meets the window while an operation or a
// poll tick waits for the device.
class Gate {
 public:
  using Pick = std::function<bool(const device::Report& command)>;

  void holdExchanges(
      WindowRig& rig, Pick from = [](const device::Report&) { return true; }) {
    rig.onDevice([this, &rig, from] {
      rig.sim.adapter().intercept =
          [this, from](const device::Report& command) -> std::optional<device::Report> {
        std::unique_lock lock(mutex_);
        if (!reached_ && !from(command))
          return std::nullopt;
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        return std::nullopt;
      };
    });
  }
  // Waits, on the window's thread, until the device thread is held.
  void awaitHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return reached_; });
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool open_ = false;
};

}  // namespace servotune::app
