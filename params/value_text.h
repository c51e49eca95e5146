#pragma once

// The texts the editor's value labels show beside their track bars, and the numbers of its
// ranges.

#include <string>

namespace servotune::params {

// Position × 100 / 255 with one decimal: 100 shows as "39.2".
std::string pwmPercentText(int position, char decimalSeparator);
// Tenths of a second with one decimal: 255 shows as "25.5".
std::string protectionTimeText(int position, char decimalSeparator);
// What the PWM power and protection time labels show after their captions: "78.4 %", "6.0 s".
std::string pwmPowerValueText(int position, char decimalSeparator);
std::string protectionTimeValueText(int position, char decimalSeparator);
// "Ultra High", "High", "Medium", "Low" for positions 0 to 3.
std::string sensitivityName(int position);
// "PPM Range: 500~2500 us", "...900~2100 us", "...1100~1900 us" for selector positions 0 to 2.
std::string ppmRangeText(int selector);
// The fixed ranges of the two radio systems.
constexpr const char* kFutabaPpmRangeText = "PPM Range: 450~1050 us";
constexpr const char* kSanwaPpmRangeText = "PPM Range: 130~470 us";

// A number as the C++ streams write it by default: "29", "10.5", "19.6".
std::string numberText(double number);

}  // namespace servotune::params
