/*
 * Waits with poll(). A negative descriptor passes no descriptors, so the call only sleeps for the
 * timeout and then reports false.
 */
#include <poll.h>

#include "cli/event_wait.h"

namespace servotune::cli {

bool waitForReadable(int fd, int timeoutMs) {
  pollfd watched{fd, POLLIN, 0};
  const int ready = fd >= 0 ? ::poll(&watched, 1, timeoutMs) : ::poll(nullptr, 0, timeoutMs);
  return ready > 0;
}

}  // namespace servotune::cli
