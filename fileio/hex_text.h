#pragma once

// Hexadecimal digits, either case, as keys, packages, Intel HEX files and options write them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace servotune::fileio {

// 0 to 15, or -1 for a character that is no hexadecimal digit.
constexpr int hexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The byte written by the two digits at index; nothing when the text ends or a digit is wrong.
inline std::optional<std::uint8_t> hexPair(std::string_view text, std::size_t index) {
  if (index + 2 > text.size())
    return std::nullopt;
  const int high = hexDigitValue(text[index]);
  const int low = hexDigitValue(text[index + 1]);
  if (high < 0 || low < 0)
    return std::nullopt;
  return static_cast<std::uint8_t>(high * 16 + low);
}

// Exactly 2 * N digits and nothing else, as N bytes.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> bytesFromHex(std::string_view text) {
  if (text.size() != 2 * N)
    return std::nullopt;
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto byte = hexPair(text, 2 * i);
    if (!byte)
      return std::nullopt;
    bytes[i] = *byte;
  }
  return bytes;
}

}  // namespace servotune::fileio
