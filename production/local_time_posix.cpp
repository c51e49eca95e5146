#include <time.h>

#include "production/production_log.h"

namespace servotune::production {

std::string localTimeText(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // strftime writes the offset as +0200.
  std::string stamp(text);
  stamp.insert(stamp.size() - 2, ":");
  return stamp;
}

}  // namespace servotune::production
