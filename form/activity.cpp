/*
 * Stores the running flag and tells each observer, only when it changes.
 */
#include "form/activity.h"

namespace servotune::form {

void Activity::setRunning(bool running) {
  if (running_ == running)
    return;
  running_ = running;
  for (const auto& observer : observers_)
    observer();
}

}  // namespace servotune::form
