/*
 * Converts between the stored level bytes and the percent and seconds the level edits show. Each
 * step rounds through float or long double, so a decoded value encodes back to the byte it came
 * from.
 */
#include "params/conversions.h"

#include <cmath>

#include "params/legacy_layout.h"
#include "params/type3_layout.h"

namespace servotune::params {

namespace {
// Truncates toward zero, then keeps the low 8 bits, so 256 gives 0 and a negative value wraps.
std::uint8_t lowByte(long double value) {
  return static_cast<std::uint8_t>(static_cast<long long>(value) & 0xFF);
}

std::uint8_t timeByte(double seconds, double unitsPerSecond) {
  const float value = static_cast<float>(seconds);
  const float product = static_cast<float>(static_cast<long double>(value) * unitsPerSecond);
  return lowByte(std::trunc(product));
}
}  // namespace

double pwmPercentFromByte(std::uint8_t byte) {
  return static_cast<float>(byte * 100.0L * (1.0L / 255));
}

std::uint8_t pwmByteFromPercent(double percent) {
  // nearbyint follows the default rounding mode, round half to even.
  const long long hundredths = static_cast<long long>(std::nearbyint(percent * 255.0L));
  // Integer division truncates: 60 % gives 15300, then 153; 29 % gives 7395, then 73.
  return lowByte(hundredths / 100);
}

double type3SecondsFromByte(std::uint8_t byte) {
  return byte * type3::kLevelTimeUnitS;
}

std::uint8_t type3ByteFromSeconds(double seconds) {
  return timeByte(seconds + type3::kLevelTimeNudgeS, type3::kLevelTimePerS);
}

double legacySecondsFromByte(std::uint8_t byte) {
  return byte * legacy::kLevelTimeUnitS;
}

std::uint8_t legacyByteFromSeconds(double seconds) {
  return timeByte(seconds + legacy::kLevelTimeNudgeS, legacy::kLevelTimePerS);
}

}  // namespace servotune::params
