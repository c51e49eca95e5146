/*
 * Paces the simulated bus on the steady clock, or on a test's clock, by moving a deadline one span
 * further for each report and sleeping until it.
 */
#include "sim/report_pacer.h"

#include <thread>

namespace servotune::sim {

PacerTime::TimePoint SteadyPacerTime::now() {
  return std::chrono::steady_clock::now();
}

void SteadyPacerTime::sleepUntil(TimePoint deadline) {
  std::this_thread::sleep_until(deadline);
}

ReportPacer::ReportPacer(std::chrono::microseconds perReport, PacerTime& time)
    : perReport_(perReport), time_(time) {}

void ReportPacer::paceReport() {
  const auto now = time_.now();
  // Otherwise the schedule keeps running: with 500 us spans, a wake at 700 instead of 500 makes
  // the next sleep end at 1000, not 1200.
  if (!scheduled_ || now - woke_ > kIdleAfter)
    deadline_ = now;
  scheduled_ = true;
  deadline_ += perReport_;
  time_.sleepUntil(deadline_);
  woke_ = time_.now();
}

}  // namespace servotune::sim
