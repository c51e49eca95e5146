// The production log's time: local time with its offset, whatever zone the bench is in. Windows'
// C runtime writes a zone's name for %z, so there the offset is computed.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "production/production_log.h"
#include "tests/support/environment.h"

namespace servotune::production {
namespace {

// 2024-05-01 10:00:01 UTC.
constexpr std::time_t kMayDayMorning = 1714557601;

TEST(LocalTime, CarriesTheZonesOffsetInHoursAndMinutes) {
  struct Case {
    const char* zone;  // as TZ names it: hours west of UTC
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", "2024-05-01T10:00:01+00:00"},     {"EET-2", "2024-05-01T12:00:01+02:00"},
      {"IST-5:30", "2024-05-01T15:30:01+05:30"}, {"NST3:30", "2024-05-01T06:30:01-03:30"},
      {"HST10", "2024-05-01T00:00:01-10:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const testing::ScopedTimeZone zone(c.zone);
    EXPECT_EQ(localTimeText(kMayDayMorning), c.text);
  }
}

// Across midnight the date follows the zone, not UTC.
TEST(LocalTime, TheDateIsTheZonesOwn) {
  const testing::ScopedTimeZone zone("XXX-14");
  EXPECT_EQ(localTimeText(kMayDayMorning + 12 * 3600), "2024-05-02T12:00:01+14:00");
}

}  // namespace
}  // namespace servotune::production
