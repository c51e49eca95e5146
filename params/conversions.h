#pragma once

// The conversions between stored bytes and the values the level edits show.

#include <cstdint>

namespace servotune::params {

// byte × 100 / 255 in extended precision, rounded to single precision: 153 shows as 60.0.
double pwmPercentFromByte(std::uint8_t byte);
// round(percent × 255) with ties to even, divided by 100 and truncated; low 8 bits.
std::uint8_t pwmByteFromPercent(double percent);

double type3SecondsFromByte(std::uint8_t byte);
// (value + 0.001 s) and the product both rounded to single precision, then truncated:
// 1.5 s gives 14, and every decoded time gives its own byte back.
std::uint8_t type3ByteFromSeconds(double seconds);

double legacySecondsFromByte(std::uint8_t byte);
// As the type-3 time, in units of 0.077 s: 1.5 s gives 19.
std::uint8_t legacyByteFromSeconds(double seconds);

}  // namespace servotune::params
