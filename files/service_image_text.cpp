/*
 * Builds and checks the plain text inside a service image. imageText writes the lines in the order
 * the line indices below name. parseImageText splits the text, checks the marker, then the format
 * and servo name, then lets imageValues read the count and value lines. It hands values out only
 * after every check has passed.
 */
#include "files/service_image_text.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "fileio/text_lines.h"
#include "files/service_image_format.h"

namespace servotune::files {
namespace {

constexpr std::size_t kMarkerLine = 0;
constexpr std::size_t kFormatLine = 1;
constexpr std::size_t kNameLine = 2;
constexpr std::size_t kCountLine = 3;
constexpr std::size_t kFirstValueLine = 4;

// The whole line as one number, or nothing.
template <typename Number>
std::optional<Number> number(std::string_view line, int base) {
  Number value = 0;
  const char* end = line.data() + line.size();
  // The parse must end exactly at the line's end, so "12x" or a trailing blank is refused;
  // from_chars also takes no leading blanks.
  const auto [stop, error] = std::from_chars(line.data(), end, value, base);
  if (error != std::errc() || stop != end)
    return std::nullopt;
  return value;
}

std::optional<long long> decimalNumber(std::string_view line) {
  return number<long long>(line, 10);
}

// Two hex digits as a rule; a longer value gives its low eight bits.
std::optional<std::uint8_t> hexByte(std::string_view line) {
  const std::optional<unsigned long long> value = number<unsigned long long>(line, 16);
  if (!value)
    return std::nullopt;
  return static_cast<std::uint8_t>(*value & 0xFF);
}

std::optional<std::vector<std::uint8_t>> imageValues(const std::vector<std::string_view>& lines,
                                                     std::size_t maxValues) {
  // The count is parsed signed, so a negative one is refused. With maxValues 95 a count of 96 is
  // refused, and a count of 3 needs at least seven lines.
  const std::optional<long long> count = decimalNumber(lines[kCountLine]);
  if (!count || *count < 0 || static_cast<unsigned long long>(*count) > maxValues ||
      lines.size() < kFirstValueLine + static_cast<std::size_t>(*count))
    return std::nullopt;
  std::vector<std::uint8_t> values;
  for (std::size_t i = 0; i < static_cast<std::size_t>(*count); ++i) {
    const std::optional<std::uint8_t> value = hexByte(lines[kFirstValueLine + i]);
    if (!value)
      return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

}  // namespace

std::string imageText(std::string_view servoName, std::span<const std::uint8_t> values) {
  std::string text;
  const auto appendLine = [&text](std::string_view line) {
    text.append(line).append(kImageLineEnd);
  };
  appendLine(kImageMarker);
  appendLine(std::to_string(kImageFormat));
  appendLine(servoName);
  appendLine(std::to_string(values.size()));
  for (const std::uint8_t value : values) {
    char hex[3];
    // Precision 2 pads to at least two digits, so 0x0A becomes "0A".
    std::snprintf(hex, sizeof hex, "%.2X", value);
    appendLine(hex);
  }
  return text;
}

ParsedImage parseImageText(std::string_view text, std::string_view servoName,
                           std::size_t maxValues) {
  const std::vector<std::string_view> lines = fileio::splitLines(text);
  if (lines.empty() || !fileio::equalIgnoringCase(lines[kMarkerLine], kImageMarker))
    return {ImageCheck::NotAnImage, {}};
  if (lines.size() <= kCountLine || decimalNumber(lines[kFormatLine]) != kImageFormat ||
      !fileio::equalIgnoringCase(lines[kNameLine], servoName))
    return {ImageCheck::Incorrect, {}};
  std::optional<std::vector<std::uint8_t>> values = imageValues(lines, maxValues);
  if (!values)
    return {ImageCheck::Incorrect, {}};
  return {ImageCheck::Accepted, std::move(*values)};
}

}  // namespace servotune::files
