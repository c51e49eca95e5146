#pragma once

// An exclusive advisory lock (flock) on a device node, held for as long as the object lives, so
// that two programs never talk to one adapter at once: their commands would interleave. On
// Windows, where hidapi opens devices shared, it is a named mutex per device path
// (node_lock_windows.cpp).

#include <string>
#include <utility>

namespace servotune::device {

class NodeLock {
 public:
  // Opens the node and locks it without waiting.
  explicit NodeLock(const std::string& path);
  ~NodeLock();
  NodeLock(NodeLock&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)),
        inUse_(other.inUse_),
        error_(other.error_) {}
  NodeLock& operator=(NodeLock&&) = delete;
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;

  bool locked() const { return descriptor_ >= 0; }
  // Another program holds the lock.
  bool inUse() const { return inUse_; }
  // Why the node could not be opened or locked (an errno value), when it is neither locked nor
  // in use.
  int error() const { return error_; }

 private:
  // The node's descriptor; on Windows the mutex's handle (HandleToLong). -1 when not locked.
  int descriptor_ = -1;
  bool inUse_ = false;
  int error_ = 0;
};

}  // namespace servotune::device
