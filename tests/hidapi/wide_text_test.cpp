#include "device/hidapi/wide_text.h"

#include <gtest/gtest.h>

namespace servotune::device {
namespace {

struct WideTextCase {
  std::wstring text;
  std::string utf8;
};

TEST(WideTextTest, EncodesEveryLengthAndReplacesNonCodePoints) {
  const WideTextCase cases[] = {
      {L"", ""},
      {L"USB Servo Programmer", "USB Servo Programmer"},
      {L"\u00E9", "\xC3\xA9"},
      {L"\u20AC5",
       "\xE2\x82\xAC"
       "5"},
      {L"\U0001F50C", "\xF0\x9F\x94\x8C"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
      {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
      {std::wstring(1, static_cast<wchar_t>(-1)), "\xEF\xBF\xBD"},
  };
  for (const auto& [text, utf8] : cases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(wideToUtf8(text), utf8);
  }
}

}  // namespace
}  // namespace servotune::device
