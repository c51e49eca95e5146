/*
 * Converts hidapi's wide strings to UTF-8 one code point at a time. wideToUtf8 first joins a
 * UTF-16 surrogate pair where wchar_t is two bytes, then swaps any lone surrogate or value past
 * U+10FFFF for U+FFFD, and appendUtf8 writes the result as one to four bytes.
 */
#include "device/hidapi/wide_text.h"

#include <cstdint>

namespace servotune::device {

namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
constexpr std::uint32_t kSurrogateFirst = 0xD800;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kSurrogateLast = 0xDFFF;
constexpr std::uint32_t kFirstBeyondPlane0 = 0x10000;
constexpr int kSurrogateBits = 10;
// wchar_t is UTF-16 on Windows, where a character beyond U+FFFF takes a pair of surrogates.
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;
constexpr std::uint32_t kCodePointMax = 0x10FFFF;

// Picks the byte count from the code point's range; e.g. U+00E9 goes out as 0xC3 0xA9. Callers
// pass nothing above U+10FFFF, so a four-byte lead is at most 0xF4.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
  auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

std::string wideToUtf8(std::wstring_view text) {
  std::string out;
  // Each wide unit yields at least one byte, so the text's length is a lower bound on the output.
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    auto codePoint = static_cast<std::uint32_t>(text[index]);
    // Joins a high surrogate with the low one after it, e.g. D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = U+1F600. A high surrogate at the end, or one not followed by a low one, falls
    // through and is replaced below.
    if (kWideIsUtf16 && codePoint >= kSurrogateFirst && codePoint < kLowSurrogateFirst &&
        index + 1 < text.size()) {
      const auto low = static_cast<std::uint32_t>(text[index + 1]);
      if (low >= kLowSurrogateFirst && low <= kSurrogateLast) {
        codePoint = kFirstBeyondPlane0 + ((codePoint - kSurrogateFirst) << kSurrogateBits) +
                    (low - kLowSurrogateFirst);
        ++index;
      }
    }
    // Where wchar_t is four bytes this also catches surrogates and out-of-range values in UTF-32
    // text, including negative wchar_t values, which become huge after the cast.
    const bool surrogate = codePoint >= kSurrogateFirst && codePoint <= kSurrogateLast;
    if (surrogate || codePoint > kCodePointMax)
      codePoint = kReplacementCharacter;
    appendUtf8(out, codePoint);
  }
  return out;
}

}  // namespace servotune::device
