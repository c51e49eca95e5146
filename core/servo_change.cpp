#include "core/servo_change.h"

#include <atomic>

#include "core/broken_pipe.h"

namespace servotune::core {

namespace {

// The number of changes running, or kClosed once a stop signal ends the program.
constexpr int kClosed = -1;
std::atomic<int> running{0};
std::atomic<int> heldSignal{0};
std::atomic<HeldSignalRelease> heldSignalRelease{nullptr};

void enter() {
  int count = running.load();
  for (;;) {
    // The program is ending on a stop signal: nothing may start to change the servo now.
    while (count == kClosed) {
      running.wait(kClosed);
      count = running.load();
    }
    if (running.compare_exchange_weak(count, count + 1))
      break;
  }
  if (count == 0)
    ignoreBrokenPipe();
}

void leave() {
  if (running.fetch_sub(1) != 1)
    return;
  // A signal held while this change ran is released here; one that comes from now on finds
  // no change running and acts at once.
  const HeldSignalRelease release = heldSignalRelease.load();
  if (release != nullptr) {
    if (const int signal = heldSignal.exchange(0))
      release(signal);
  }
  restoreBrokenPipe();
}

}  // namespace

ServoChange::ServoChange() {
  enter();
}

ServoChange::~ServoChange() {
  leave();
}

void setHeldSignalRelease(HeldSignalRelease release) {
  heldSignalRelease.store(release);
}

bool servoChangeRunning() {
  return running.load() > 0;
}

bool holdStopSignal(int signal) {
  int first = 0;
  heldSignal.compare_exchange_strong(first, signal);
  // The signal is stored before the count is read, and a change's end lowers the count before
  // it reads the signal: a change that ends meanwhile sees it, or this sees no change.
  int count = running.load();
  for (;;) {
    if (count > 0)
      return true;
    if (count == kClosed || running.compare_exchange_weak(count, kClosed))
      return false;
  }
}

}  // namespace servotune::core
