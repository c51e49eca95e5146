/*
 * Locks a device node by opening it and taking a non-blocking exclusive flock; the descriptor is
 * kept only when the lock succeeds.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "device/hidapi/node_lock.h"

namespace servotune::device {

NodeLock::NodeLock(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    error_ = errno;
    return;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    // Only EWOULDBLOCK means another holder; any other error is kept in error_.
    inUse_ = error_ == EWOULDBLOCK;
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
}

NodeLock::~NodeLock() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

}  // namespace servotune::device
