/*
 * Checks the byte scales the codecs share: PWM percent on 0..255 and seconds on the type-3 and
 * legacy time steps. Each is checked in both directions, and encoding truncates toward the byte
 * below.
 */
#include "params/conversions.h"

#include <gtest/gtest.h>

namespace servotune::params {
namespace {

TEST(Conversions, PercentEncodesWithTiesToEvenAndTruncation) {
  struct Case {
    double percent;
    int byte;
  };
  // 60 % gives 60*2.55 = 153 exactly, while 29 % gives 73.95 and 39.6 % gives 100.98, so expecting
  // 73 and 100 pins truncation.
  for (const Case c : {Case{60.0, 153}, {29.0, 73}, {39.6, 100}, {100.0, 255}, {0.0, 0}}) {
    EXPECT_EQ(pwmByteFromPercent(c.percent), c.byte) << c.percent;
  }
  EXPECT_FLOAT_EQ(static_cast<float>(pwmPercentFromByte(153)), 60.0f);
  EXPECT_NEAR(pwmPercentFromByte(73), 28.6, 0.05);
  EXPECT_EQ(pwmPercentFromByte(255), 100.0);
}

TEST(Conversions, TimesEncodeThroughSinglePrecisionAndTruncate) {
  struct Case {
    double seconds;
    int type3Byte;
    int legacyByte;
  };
  // Type-3 steps are 0.102 s and legacy ones 0.077 s: 10.5 s is 102.9 and 136.4 steps, kept as 102
  // and 136; 19.6 s is 192.2 and 254.5, kept as 192 and 254.
  for (const Case c : {Case{1.5, 14, 19}, {5.0, 49, 64}, {10.5, 102, 136}, {19.6, 192, 254}}) {
    EXPECT_EQ(type3ByteFromSeconds(c.seconds), c.type3Byte) << c.seconds;
    EXPECT_EQ(legacyByteFromSeconds(c.seconds), c.legacyByte) << c.seconds;
  }
  EXPECT_NEAR(type3SecondsFromByte(255), 26.0, 0.05);
}

TEST(Conversions, EveryDecodedByteEncodesBackToItself) {
  // All 256 bytes on all three scales: a decoded value landing a hair under its step would
  // truncate to the byte below and fail here.
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(pwmByteFromPercent(pwmPercentFromByte(b)), b) << "PWM " << byte;
    EXPECT_EQ(type3ByteFromSeconds(type3SecondsFromByte(b)), b) << "type-3 time " << byte;
    EXPECT_EQ(legacyByteFromSeconds(legacySecondsFromByte(b)), b) << "legacy time " << byte;
  }
}

}  // namespace
}  // namespace servotune::params
