#pragma once

// The production run: one profile written to servo after servo. It waits for each servo
// plugged into the adapter, refuses one of another family than the profile's, writes the
// profile, verifies when asked, prints a line and appends a CSV row per unit, then waits for
// that servo to be taken out and the next one to come, until it is told to stop.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "cli/cli_host.h"
#include "cli/production_log.h"
#include "core/core.h"
#include "device/program_state.h"

namespace servotune::cli {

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
};

class ProductionRun {
 public:
  // The adapter is attached; log may be null (no CSV). Unit lines and the summary go to out.
  ProductionRun(core::Core& core, CliHost& host, const Profile& profile, bool verify,
                ProductionLog* log, std::ostream& out);

  // Runs until a stop is requested; returns 0 when no unit failed, else 1 (also when a row
  // could not be appended, which ends the run at once).
  int run(const ProductionBench& bench);

  int units() const { return units_; }

 private:
  // Runs poll ticks, pausing between them, until the condition holds after a tick; false
  // when a stop was requested first.
  bool tickUntil(const ProductionBench& bench, const std::function<bool()>& condition);
  UnitRecord produceUnit(const ProductionBench& bench);
  std::string writeProfile(UnitRecord& record);
  void printUnit(const UnitRecord& record);

  core::Core& core_;
  CliHost& host_;
  const Profile& profile_;
  bool verify_;
  ProductionLog* log_;
  std::ostream& out_;
  int units_ = 0;
  int failed_ = 0;
};

}  // namespace servotune::cli
