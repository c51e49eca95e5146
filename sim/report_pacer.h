#pragma once

// Gives each report on the simulated bus a fixed span of real time. The spans are laid end to
// end on a schedule of deadlines, so that a sleep that wakes late shortens the next one instead
// of adding up; once the bus has been idle the schedule starts again from now.

#include <chrono>

namespace servotune::sim {

// The time the pacer reads and sleeps on: the steady clock, or a test's own.
class PacerTime {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~PacerTime() = default;
  virtual TimePoint now() = 0;
  virtual void sleepUntil(TimePoint deadline) = 0;
};

class SteadyPacerTime : public PacerTime {
 public:
  TimePoint now() override;
  void sleepUntil(TimePoint deadline) override;
};

class ReportPacer {
 public:
  // A report that starts later than this after the previous deadline finds the bus idle;
  // within it, the lateness is taken for the last sleep's overshoot and caught up.
  static constexpr std::chrono::microseconds kIdleAfter{1000};

  ReportPacer(std::chrono::microseconds perReport, PacerTime& time);

  // Blocks until the report just written or read has taken its span.
  void paceReport();

 private:
  std::chrono::microseconds perReport_;
  PacerTime& time_;
  PacerTime::TimePoint deadline_{};
  bool scheduled_ = false;
};

}  // namespace servotune::sim
