/*
 * Checks how package text is split into lines. The text is first cut at its first NUL, and then
 * CR, LF and CR LF each end a line.
 */
#include "firmware/package_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/text_lines.h"

namespace servotune::firmware {
namespace {

std::vector<std::string> split(const std::string& text) {
  const std::vector<std::string_view> lines = fileio::splitLines(
      textUpToNul({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
  return {lines.begin(), lines.end()};
}

TEST(PackageLines, EndAtCrLfOrBothAndANulEndsTheText) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {"a\r\n\r", {"a", ""}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},
      {std::string("\0a", 2), {}},
  };
  // A final line end adds no empty line, so "\n" gives one empty line, and "a\r\n\r" gives a, then
  // an empty line ended by the lone CR.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(split(c.text), c.lines);
  }
}

}  // namespace
}  // namespace servotune::firmware
