#pragma once

// The production run: one profile written to servo after servo. It waits for each servo
// plugged into the adapter, refuses one of another family than the profile's, writes the
// profile, verifies when asked, tells each unit and appends a CSV row for it, then waits for
// that servo to be taken out and the next one to come, until it is told to stop.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/core.h"
#include "device/program_state.h"
#include "production/production_log.h"

namespace servotune::production {

struct Profile {
  device::ServoFamily family = device::ServoFamily::None;
  std::array<std::uint8_t, device::kParameterBlockSize> block{};
};

// What the run needs of the world around it: the command gives the real ones, tests script
// them.
struct ProductionBench {
  std::function<void()> pause;  // between two poll ticks; hot-plug events are handled meanwhile
  std::function<bool()> stopRequested;
  std::function<std::string()> now;  // the time of a unit's row
  // Told of each unit, numbered from 1, once it is done and before its row is appended.
  std::function<void(int unit, const UnitRecord& record)> unitDone;
};

struct ProductionSummary {
  int units = 0;
  int failed = 0;        // another family, a failed write or verify
  std::string logError;  // why a row could not be appended, which ended the run at once

  bool succeeded() const { return failed == 0 && logError.empty(); }
};

class ProductionRun {
 public:
  // The adapter is attached; log may be null (no CSV).
  ProductionRun(core::Core& core, const Profile& profile, bool verify, ProductionLog* log);

  // Runs until a stop is requested, or a row cannot be appended.
  ProductionSummary run(const ProductionBench& bench);

  int units() const { return summary_.units; }

 private:
  // Runs poll ticks, pausing between them, until the condition holds after a tick; false
  // when a stop was requested first.
  bool tickUntil(const ProductionBench& bench, const std::function<bool()>& condition);
  UnitRecord produceUnit(const ProductionBench& bench);
  std::string writeProfile(UnitRecord& record);

  core::Core& core_;
  const Profile& profile_;
  bool verify_;
  ProductionLog* log_;
  ProductionSummary summary_;
};

}  // namespace servotune::production
