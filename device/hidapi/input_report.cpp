/*
 * Copies a received input report into a fixed-size Report, with its ID in byte 0.
 */
#include "device/hidapi/input_report.h"

#include <algorithm>

#include "device/protocol.h"

namespace servotune::device {

Report frameInputReport(std::span<const std::uint8_t> received) {
  Report report{};
  // Input longer than kReportSize is cut down to that size.
  received = received.first(std::min(received.size(), kReportSize));
  if (received.size() == kReportSize - 1) {
    report[0] = kReportId;
    std::ranges::copy(received, report.begin() + 1);
  } else {
    std::ranges::copy(received, report.begin());
  }
  return report;
}

}  // namespace servotune::device
