#pragma once

// The pseudo-random bytes of an update (challenge and payload filler), each from 0 to 254.
// The programs seed the engine from the system; tests seed it with a fixed value so that
// every run sends the same bytes.

#include <cstdint>
#include <random>

namespace servotune::firmware {

class RandomBytes {
 public:
  RandomBytes() : engine_(std::random_device{}()) {}
  void seed(std::uint32_t value) { engine_.seed(value); }
  std::uint8_t next() { return static_cast<std::uint8_t>(range_(engine_)); }

 private:
  std::mt19937 engine_;
  std::uniform_int_distribution<int> range_{0, 254};
};

}  // namespace servotune::firmware
