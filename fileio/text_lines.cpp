/*
 * LineReader consumes a view line by line, and splitLines collects every line as views into the
 * caller's text, which must outlive them. equalIgnoringCase folds only ASCII letters.
 */
#include "fileio/text_lines.h"

#include <algorithm>
#include <utility>

namespace servotune::fileio {

namespace {

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<std::string_view> LineReader::next() {
  if (rest_.empty())
    return std::nullopt;
  const std::size_t end = rest_.find_first_of("\r\n");
  // A last line with no break is returned whole and leaves rest_ empty.
  if (end == std::string_view::npos)
    return std::exchange(rest_, std::string_view());
  const std::string_view line = rest_.substr(0, end);
  // CR LF counts as one break, and a lone CR or LF counts as one too, so "a\r\r\nb" gives a, an
  // empty line, then b.
  const bool crLf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
  rest_.remove_prefix(end + (crLf ? 2 : 1));
  return line;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineReader reader(text);
  while (const std::optional<std::string_view> line = reader.next())
    lines.push_back(*line);
  return lines;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace servotune::fileio
