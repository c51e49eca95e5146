#include "device/hidapi/wide_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace servotune::device {
namespace {

struct WideTextCase {
  std::wstring text;
  std::string utf8;
};

// UTF-32 on Linux, UTF-16 on Windows: a character beyond U+FFFF is one wchar_t or a pair.
TEST(WideTextTest, EncodesEveryLengthAndReplacesNonCodePoints) {
  std::vector<WideTextCase> cases = {
      {L"", ""},
      {L"USB Servo Programmer", "USB Servo Programmer"},
      {L"\u00E9", "\xC3\xA9"},
      {L"\u20AC5",
       "\xE2\x82\xAC"
       "5"},
      {L"\U0001F50C", "\xF0\x9F\x94\x8C"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
      {std::wstring{static_cast<wchar_t>(0xDC00), L'x'}, "\xEF\xBF\xBDx"},
      {std::wstring{static_cast<wchar_t>(0xD83D), L'x'}, "\xEF\xBF\xBDx"},
  };
  if constexpr (sizeof(wchar_t) == 4) {
    cases.push_back({std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"});
    cases.push_back({std::wstring(1, static_cast<wchar_t>(-1)), "\xEF\xBF\xBD"});
    // Two surrogates are no pair in UTF-32: each is replaced.
    cases.push_back({std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDD0C)},
                     "\xEF\xBF\xBD\xEF\xBF\xBD"});
  }
  for (const auto& [text, utf8] : cases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(wideToUtf8(text), utf8);
  }
}

}  // namespace
}  // namespace servotune::device
