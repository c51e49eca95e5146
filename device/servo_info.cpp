/*
 * Turns raw bytes from the identification reply and the servo's memory blocks into display texts
 * and dates, and tests a date against the production change.
 */
#include "device/servo_info.h"

#include <chrono>
#include <cstdio>

namespace servotune::device {

std::string servoNameFrom(const std::uint8_t* nameBytes) {
  std::string name;
  // Reads at most kNameBytes, so a full eight-byte name needs no terminating zero.
  for (std::size_t i = 0; i < kNameBytes && nameBytes[i] != 0; ++i) {
    name += nameBytes[i] == '*' ? ' ' : static_cast<char>(nameBytes[i]);
  }
  return name;
}

std::string versionText(std::uint8_t major, std::uint8_t minor, std::uint8_t patch) {
  char text[16];
  // %.2X prints each byte as at least two uppercase hex digits, so a byte of 26 reads "1A".
  std::snprintf(text, sizeof text, "V%.2X%.2X%.2X", major, minor, patch);
  return text;
}

std::string legacyVersionText(std::uint8_t major, std::uint8_t minor) {
  char text[16];
  // Decimal, unlike versionText: a byte of 12 gives "12", and one above 99 takes three digits.
  std::snprintf(text, sizeof text, "V%.2d%.2d", major, minor);
  return text;
}

std::string dateText(const ManufactureDate& date) {
  char text[40];
  std::snprintf(text, sizeof text, "%d/%d/%d", date.year, date.month, date.day);
  return text;
}

ManufactureDate blockManufactureDate(const std::uint8_t* block) {
  // The year byte is an offset from 2000, e.g. 21 gives 2021.
  return {block[kBlockYearByte] + kYearBase, block[kBlockMonthByte], block[kBlockDayByte]};
}

ManufactureDate unpackLegacyDate(std::uint8_t high, std::uint8_t low) {
  // Example: high 0x2A and low 0x6F give 0x2A6F; bits 15-9 are 21, bits 8-5 are 3 and bits 4-0 are
  // 15, so 2021/3/15. The month field can hold 0 to 15.
  const unsigned packed = (static_cast<unsigned>(high) << 8) | low;
  return {static_cast<int>(packed >> 9) + kYearBase, static_cast<int>((packed >> 5) & 0x0F),
          static_cast<int>(packed & 0x1F)};
}

bool madeOnOrAfterProductionChange(const ManufactureDate& date) {
  using namespace std::chrono;
  const year_month_day made{year{date.year}, month{static_cast<unsigned>(date.month)},
                            day{static_cast<unsigned>(date.day)}};
  // ok() rejects a month of 0 or above 12 and a day past the month's end, such as 30 February,
  // before the chronological comparison.
  return made.ok() && made >= year_month_day{year{2020}, May, day{1}};
}

}  // namespace servotune::device
