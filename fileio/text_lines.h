#pragma once

// The lines of a text read from a file, as every text format of ours counts them, and how
// its names compare.

#include <optional>
#include <string_view>
#include <vector>

namespace servotune::fileio {

// Walks the lines of a text one at a time, holding none of them, so that a large file costs no
// more than its own bytes. A line ends at CR, at LF or at CR LF; a break at the very end adds no
// empty line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  // The next line, or nothing once the text is used up.
  std::optional<std::string_view> next();

 private:
  std::string_view rest_;
};

// Every line of a short text, as LineReader reads them.
std::vector<std::string_view> splitLines(std::string_view text);

// Equal but for the case of ASCII letters, whatever the locale says.
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace servotune::fileio
