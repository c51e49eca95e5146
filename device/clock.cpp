/*
 * Implements the real clock's pause by blocking the calling thread for the given milliseconds.
 */
#include "device/clock.h"

#include <chrono>
#include <thread>

namespace servotune::device {

void SystemClock::sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace servotune::device
