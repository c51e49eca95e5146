#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "production/production_log.h"

namespace servotune::production {

namespace {
constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
}  // namespace

// The C runtime's %z writes the zone's name, not its offset: the offset is the local time read
// as if it were UTC, less the time itself.
std::string localTimeText(std::time_t time) {
  std::tm local{};
  ::localtime_s(&local, &time);
  std::tm asUtc = local;
  const auto offsetMinutes = static_cast<long>((::_mkgmtime(&asUtc) - time) / kSecondsPerMinute);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  char offset[16];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", offsetMinutes < 0 ? '-' : '+',
                std::labs(offsetMinutes) / kMinutesPerHour,
                std::labs(offsetMinutes) % kMinutesPerHour);
  return std::string(text) + offset;
}

}  // namespace servotune::production
