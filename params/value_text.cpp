/*
 * Builds the texts of the editor's value labels: slider positions become numbers with one decimal
 * and the caller's separator, selector positions pick fixed names from a table, and numberText
 * falls back to default stream formatting.
 */
#include "params/value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace servotune::params {

namespace {
// to_chars ignores the process locale, so the separator is always the one asked for.
std::string oneDecimal(double value, char decimalSeparator) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
  std::string result(text, end);
  // to_chars always writes '.', and the fixed digits hold no other dot, so this swaps exactly the
  // separator.
  std::replace(result.begin(), result.end(), '.', decimalSeparator);
  return result;
}

template <std::size_t N>
std::string pick(const std::array<const char*, N>& names, int position) {
  // Out-of-range positions clamp to the ends: -1 gives the first name, 9 gives the last.
  return names[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(N) - 1))];
}
}  // namespace

std::string pwmPercentText(int position, char decimalSeparator) {
  // Position 200 gives 200 × 100 / 255 = 78.43, shown as 78.4.
  return oneDecimal(position * 100 * (1.0 / 255), decimalSeparator);
}

std::string protectionTimeText(int position, char decimalSeparator) {
  return oneDecimal(position * 0.1, decimalSeparator);
}

std::string pwmPowerValueText(int position, char decimalSeparator) {
  return pwmPercentText(position, decimalSeparator) + " %";
}

std::string protectionTimeValueText(int position, char decimalSeparator) {
  return protectionTimeText(position, decimalSeparator) + " s";
}

std::string sensitivityName(int position) {
  static constexpr std::array<const char*, 4> kNames = {"Ultra High", "High", "Medium", "Low"};
  return pick(kNames, position);
}

std::string ppmRangeText(int selector) {
  static constexpr std::array<const char*, 3> kRanges = {
      "PPM Range: 500~2500 us", "PPM Range: 900~2100 us", "PPM Range: 1100~1900 us"};
  return pick(kRanges, selector);
}

std::string numberText(double number) {
  std::ostringstream text;
  // Six significant digits by default, so 29.0 prints as 29.
  text << number;
  return text.str();
}

}  // namespace servotune::params
