#pragma once

// The lines of a text read from a file, as every text format of ours counts them, and how
// its names compare.

#include <string_view>
#include <vector>

namespace servotune::fileio {

// A line ends at CR, at LF or at CR LF; a break at the very end adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text);

// Equal but for the case of ASCII letters, whatever the locale says.
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace servotune::fileio
