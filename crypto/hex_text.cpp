#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "crypto/xaes.h"

namespace servotune::crypto {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of one hex digit of either case; -1 for any other character.
int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') {
    return digit - '0';
  }
  if (digit >= 'a' && digit <= 'f') {
    return digit - 'a' + 10;
  }
  if (digit >= 'A' && digit <= 'F') {
    return digit - 'A' + 10;
  }
  return -1;
}

}  // namespace

char* TXAes::HexToStr(const std::uint8_t* bytes, char* text, int count) {
  char* next = text;
  for (int i = 0; i < count; ++i) {
    *next++ = kHexDigits[bytes[i] >> 4];
    *next++ = kHexDigits[bytes[i] & 0x0F];
  }
  *next = '\0';
  return text;
}

bool TXAes::StrToHex(const char* text, int textLength, std::uint8_t* out, int count) {
  const std::int64_t digitCount = 2 * std::int64_t{count};
  if (textLength < 0 || textLength > digitCount) {
    return false;
  }
  std::string digits(static_cast<std::size_t>(digitCount - textLength), '0');
  if (textLength > 0) {
    digits.append(text, static_cast<std::size_t>(textLength));
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = hexValue(digits[2 * i]);
    const int low = hexValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  std::copy(bytes.begin(), bytes.end(), out);
  return true;
}

}  // namespace servotune::crypto
