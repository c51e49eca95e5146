/*
 * Checks frameInputReport, which turns bytes read from the device into a fixed-size Report. A
 * full-size read is kept as it is. A read one byte short lacks its report id and gets 4 put in
 * front. A shorter read is copied from the start and padded with zeros.
 */
#include "device/hidapi/input_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace servotune::device {
namespace {

// Received bytes 0x11, 0x12, ... so that each byte shows where it landed.
std::vector<std::uint8_t> received(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t index = 0; index < count; ++index)
    bytes[index] = static_cast<std::uint8_t>(0x11 + index);
  return bytes;
}

TEST(InputReportTest, FullReportKeepsItsIdInFront) {
  const auto bytes = received(kReportSize);
  const Report report = frameInputReport(bytes);
  EXPECT_TRUE(std::equal(report.begin(), report.end(), bytes.begin()));
}

TEST(InputReportTest, ReportWithoutIdGetsTheAdapterIdInFront) {
  const auto bytes = received(kReportSize - 1);
  const Report report = frameInputReport(bytes);
  EXPECT_EQ(report[0], 4);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), report.begin() + 1));
}

TEST(InputReportTest, ShortReportIsPaddedWithZeros) {
  // Six bytes is neither full size nor one short, so no id is put in front.
  const auto bytes = received(6);
  const Report report = frameInputReport(bytes);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), report.begin()));
  EXPECT_TRUE(std::all_of(report.begin() + 6, report.end(), [](auto byte) { return byte == 0; }));
}

}  // namespace
}  // namespace servotune::device
