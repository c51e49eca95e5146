#pragma once

// The clock seam: the pauses that pace the adapter. The real clock blocks; the recording
// clock of the tests only notes each pause.

#include <vector>

namespace servotune::device {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleepMs(int ms) = 0;
};

class SystemClock : public Clock {
 public:
  void sleepMs(int ms) override;
};

class RecordingClock : public Clock {
 public:
  void sleepMs(int ms) override { pauses.push_back(ms); }
  std::vector<int> pauses;
};

}  // namespace servotune::device
