#pragma once

// Gives each report on the simulated bus a fixed span of real time. The spans are laid end to
// end on a schedule of deadlines, so that a sleep that wakes late, however late, shortens the
// next ones instead of adding up; once the program has left the bus idle the schedule starts
// again from now.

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
  // A report that starts later than this after the pacer last woke finds the bus idle: the
  // program paused. Sooner, it follows on, and a late wake-up is caught up.
  static constexpr std::chrono::microseconds kIdleAfter{1000};

  ReportPacer(std::chrono::microseconds perReport, PacerTime& time);

  // Blocks until the report just written or read has taken its span.
  void paceReport();

 private:
  std::chrono::microseconds perReport_;
  PacerTime& time_;
  PacerTime::TimePoint deadline_{};
  PacerTime::TimePoint woke_{};
  bool scheduled_ = false;
};

}  // namespace servotune::sim
