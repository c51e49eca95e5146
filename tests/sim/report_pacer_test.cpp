/*
 * Tests ReportPacer, which spaces reports a fixed period apart on a PacerTime. The fake time moves
 * only when the pacer sleeps and then wakes a set overshoot late. Deadlines follow one another a
 * period apart whenever the pacer woke, so lateness does not add up. After the bus has been idle
 * past kIdleAfter, the schedule starts again from the current time.
 */
#include "sim/report_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/sim_rig.h"

namespace servotune::sim {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// Time that moves only when the pacer sleeps, and then wakes a fixed overshoot late.
class LateWakingTime : public PacerTime {
 public:
  explicit LateWakingTime(microseconds overshoot) : overshoot_(overshoot) {}

  TimePoint now() override { return now_; }
  // Records each deadline relative to start; a deadline already reached leaves time as it is,
  // otherwise time jumps to the deadline plus the overshoot.
  void sleepUntil(TimePoint deadline) override {
    deadlines.push_back(deadline - start);
    if (deadline > now_)
      now_ = deadline + overshoot_;
  }
  void pass(microseconds span) { now_ += span; }
  microseconds elapsed() const { return std::chrono::duration_cast<microseconds>(now_ - start); }

  // Declared before now_, which is initialised from it.
  const TimePoint start = TimePoint{} + 1h;
  std::vector<PacerTime::TimePoint::duration> deadlines;

 private:
  microseconds overshoot_;
  TimePoint now_ = start;
};

TEST(ReportPacer, LateWakingDoesNotAddUpOverBackToBackReports) {
  // A small overshoot, and one of several reports' time, as a busy machine gives.
  for (const microseconds overshoot : {300us, 4500us}) {
    SCOPED_TRACE(overshoot.count());
    LateWakingTime time(overshoot);
    ReportPacer pacer(1000us, time);

    for (int report = 0; report < 100; ++report)
      pacer.paceReport();

    // With 4500us, waking at 5500us already passes the next four deadlines, which cost nothing, so
    // the total stays within 100 ms plus one overshoot and the last deadline is still 100 ms.
    EXPECT_LE(time.elapsed(), 100'000us + overshoot);
    EXPECT_EQ(time.deadlines.back(), 100'000us);
  }
}

TEST(ReportPacer, AfterTheBusWasIdleTheScheduleStartsFromNow) {
  LateWakingTime time(300us);
  ReportPacer pacer(1000us, time);
  pacer.paceReport();

  time.pass(ReportPacer::kIdleAfter + 25ms);
  pacer.paceReport();

  // The first sleep ends at 1000us plus the 300us overshoot. Passing kIdleAfter plus 25ms brings
  // now to resumed, so the next deadline is one period after that, not 2000us.
  const auto resumed = 1000us + 300us + ReportPacer::kIdleAfter + 25ms;
  EXPECT_EQ(time.deadlines.back(), resumed + 1000us);
}

TEST(ReportPacer, AdapterPacesEveryReportItTakesAndGives) {
  device::RecordingClock clock;
  SimController controller(clock);
  controller.plugAdapter();
  auto device = controller.checkOutById(device::kAdapterVendorId, device::kAdapterProductId);
  LateWakingTime time(0us);
  controller.adapter().setReportTime(500us, time);

  device::Report reply{};
  for (int exchange = 0; exchange < 3; ++exchange) {
    ASSERT_TRUE(device->writeReport(testing::command(device::kCmdAdapterStatus, 0, 32)));
    ASSERT_TRUE(device->readReport(reply, device::kReportReadTimeoutMs));
  }

  // Three exchanges of two reports at 500us each give 3000us on the pacer time and nothing on the
  // RecordingClock. With the time set to 0us a further write adds no deadline, so six remain.
  EXPECT_EQ(time.elapsed(), 3000us);
  EXPECT_TRUE(clock.pauses.empty());
  controller.adapter().setReportTime(0us, time);
  device->writeReport(testing::command(device::kCmdAdapterStatus, 0, 32));
  EXPECT_EQ(time.deadlines.size(), 6u);
}

}  // namespace
}  // namespace servotune::sim
