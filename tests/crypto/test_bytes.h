#pragma once

// Byte strings for the tests, written as hex as the published vectors are.

#include <cstdint>
#include <string_view>
#include <vector>

namespace servotune::crypto::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes fromHex(std::string_view hex) {
  auto value = [](char digit) { return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10; };
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(value(hex[i]) * 16 + value(hex[i + 1])));
  }
  return bytes;
}

// Varied bytes, so that a misplaced or dropped block shows.
inline Bytes varied(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  }
  return bytes;
}

}  // namespace servotune::crypto::test
