/*
 * Checks the helpers that turn raw servo bytes into display text: the eight-byte name, the version
 * strings, the legacy packed date, and the test of a date against 1 May 2020.
 */
#include "device/servo_info.h"

#include <gtest/gtest.h>

namespace servotune::device {
namespace {

TEST(ServoInfo, NameStopsAtZeroAndShowsStarsAsBlanks) {
  const std::uint8_t shortName[8] = {0x41, 0x42, 0x2A, 0x43, 0x44, 0, 0, 0};
  const std::uint8_t fullName[8] = {'S', 'T', '-', '3', '0', '1', '5', 'X'};
  const std::uint8_t empty[8] = {0, 'A', 'B', 0, 0, 0, 0, 0};
  // A '*' byte becomes a blank and the first zero ends the name, giving "AB CD". A name that fills
  // all eight bytes needs no terminator. A leading zero gives empty text even with letters after
  // it.
  EXPECT_EQ(servoNameFrom(shortName), "AB CD");
  EXPECT_EQ(servoNameFrom(fullName), "ST-3015X");
  EXPECT_EQ(servoNameFrom(empty), "");
}

TEST(ServoInfo, VersionAndDateTexts) {
  // versionText prints each byte as two upper-case hex digits after a V. legacyVersionText prints
  // decimal, padded to two digits but not cut, so 12 and 134 give V12134.
  EXPECT_EQ(versionText(1, 1, 5), "V010105");
  EXPECT_EQ(versionText(0xAB, 0x01, 0x0F), "VAB010F");
  EXPECT_EQ(legacyVersionText(1, 7), "V0107");
  EXPECT_EQ(legacyVersionText(12, 134), "V12134");
  EXPECT_EQ(dateText({2021, 3, 5}), "2021/3/5");
}

TEST(ServoInfo, LegacyDateUnpacksYearMonthDay) {
  // The two packed bytes 0x2A and 0x6F unpack to 2021/3/15.
  const ManufactureDate date = unpackLegacyDate(0x2A, 0x6F);
  EXPECT_EQ(dateText(date), "2021/3/15");
}

TEST(ServoInfo, ProductionChangeIsFirstOfMay2020) {
  struct Case {
    ManufactureDate date;
    bool after;
  } cases[] = {
      {{2020, 4, 30}, false}, {{2020, 5, 1}, true},   {{2019, 12, 31}, false},
      {{2031, 1, 1}, true},   {{2021, 13, 1}, false}, {{2021, 0, 10}, false},
      {{2021, 2, 30}, false}, {{2021, 1, 32}, false}, {{2021, 1, 0}, false},
  };
  // Dates up to 30 April 2020 fall before the change. Month 0 or 13, day 0 or 32, and 30 February
  // all count as not after, even in 2021.
  for (const Case& c : cases) {
    EXPECT_EQ(madeOnOrAfterProductionChange(c.date), c.after) << dateText(c.date);
  }
}

}  // namespace
}  // namespace servotune::device
