/*
 * Converts between bytes and upper-case hex text for TXAes, leaving the parsing of each digit pair
 * to fileio::hexPair.
 */
#include "fileio/hex_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "crypto/xaes.h"

namespace servotune::crypto {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

char* TXAes::HexToStr(const std::uint8_t* bytes, char* text, int count) {
  char* next = text;
  // High nibble first: 0x3C gives '3' then 'C'; text needs room for 2 * count + 1 characters.
  for (int i = 0; i < count; ++i) {
    *next++ = kHexDigits[bytes[i] >> 4];
    *next++ = kHexDigits[bytes[i] & 0x0F];
  }
  *next = '\0';
  return text;
}

bool TXAes::StrToHex(const char* text, int textLength, std::uint8_t* out, int count) {
  const std::int64_t digitCount = 2 * std::int64_t{count};
  // Counted in 64 bits so that 2 * count cannot overflow int.
  if (textLength < 0 || textLength > digitCount) {
    return false;
  }
  // Left-pads with zeros: text "ABC" with count 2 becomes "0ABC", giving 0x0A and 0xBC.
  std::string digits(static_cast<std::size_t>(digitCount - textLength), '0');
  if (textLength > 0) {
    digits.append(text, static_cast<std::size_t>(textLength));
  }
  // Decodes into a scratch buffer first, so out stays untouched when a later pair is not hex.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = fileio::hexPair(digits, 2 * i);
    if (!byte) {
      return false;
    }
    bytes[i] = *byte;
  }
  std::copy(bytes.begin(), bytes.end(), out);
  return true;
}

}  // namespace servotune::crypto
