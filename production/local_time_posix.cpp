#include <time.h>

#include <string_view>

#include "production/production_log.h"

namespace servotune::production {

std::string localTimeText(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // strftime writes the offset as +0200; the log's stamps are ISO 8601's +02:00.
  const std::string_view stamp(text, length);
  if (stamp.size() < 2)
    return std::string(stamp);
  const std::size_t minutes = stamp.size() - 2;
  return std::string(stamp.substr(0, minutes)) + ":" + std::string(stamp.substr(minutes));
}

}  // namespace servotune::production
