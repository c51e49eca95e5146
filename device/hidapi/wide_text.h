#pragma once

// hidapi gives product strings and error texts as wide characters: UTF-32 on Linux, UTF-16 on
// Windows.

#include <string>
#include <string_view>

namespace servotune::device {

// UTF-8 of the text; a value that is no Unicode code point becomes U+FFFD.
std::string wideToUtf8(std::wstring_view text);

}  // namespace servotune::device
