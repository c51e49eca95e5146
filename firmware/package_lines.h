#pragma once

// The text of a deciphered package, read line by line with fileio::LineReader.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace servotune::firmware {

// The bytes as text: a NUL ends it.
std::string_view textUpToNul(std::span<const std::uint8_t> bytes);

// The text with every space taken out, as model tags and servo names are compared.
std::string withoutSpaces(std::string text);

}  // namespace servotune::firmware
