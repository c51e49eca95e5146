#pragma once

// An exclusive advisory lock (flock) on a device node, held for as long as the object lives, so
// that two programs never talk to one adapter at once: their commands would interleave.

#include <string>

namespace servotune::device {

class NodeLock {
 public:
  // Opens the node and locks it without waiting.
  explicit NodeLock(const std::string& path);
  ~NodeLock();
  NodeLock(NodeLock&& other) noexcept;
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
  int descriptor_ = -1;
  bool inUse_ = false;
  int error_ = 0;
};

}  // namespace servotune::device
