#pragma once

// The text of a deciphered package as lines.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace servotune::firmware {

// A line ends at CR, at LF or at CR LF; a break at the very end adds no empty line; a NUL
// ends the text.
std::vector<std::string> splitLines(std::span<const std::uint8_t> text);

// The text with every space taken out, as model tags and servo names are compared.
std::string withoutSpaces(std::string text);

}  // namespace servotune::firmware
