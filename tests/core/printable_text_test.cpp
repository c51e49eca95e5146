/*
 * Runs printableText over a table of inputs. A well-formed control character becomes one '?', even
 * the two-byte C1 form, while each byte of a cut, overlong or surrogate sequence becomes its own
 * '?'. Printable ASCII and valid multibyte letters pass through unchanged.
 */
#include "core/printable_text.h"

#include <gtest/gtest.h>

namespace servotune::core {
namespace {

TEST(PrintableText, ReplacesControlsAndBrokenBytesAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", "Servo Name: ST-3015 ", "Servo Name: ST-3015 "},
      {"escape sequence", "ST\x1b[2J\x1b]0;x\x07", "ST?[2J?]0;x?"},
      {"line breaks and delete", "A\r\nB\x7f", "A??B?"},
      {"zero byte", std::string("A\0B", 3), "A?B"},
      {"C1 control as UTF-8",
       "A\xc2\x9b"
       "31m",
       "A?31m"},
      {"lone high byte",
       "A\x9b"
       "31m\xff",
       "A?31m?"},
      {"cut sequence", "A\xe2\x82", "A??"},
      {"overlong slash", "\xc0\xaf", "??"},
      {"surrogate", "\xed\xa0\x80", "???"},
      {"letters beyond ASCII", "Servo \xc3\xa9\xe2\x84\xa2\xf0\x9f\x98\x80",
       "Servo \xc3\xa9\xe2\x84\xa2\xf0\x9f\x98\x80"},
  };
  // The row's name is streamed into each failing check, so a failure names its row.
  for (const Case& c : cases)
    EXPECT_EQ(printableText(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace servotune::core
