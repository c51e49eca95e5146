#pragma once

// File names are UTF-8 text inside the program. A path made straight from a std::string reads
// it in the C runtime's code page on Windows, one byte a character, so that any other name
// opens the wrong file: a name becomes a path through this, which reads UTF-8 on every platform
// (and changes nothing on Linux). A path's string() is UTF-8 on both.

#include <filesystem>
#include <string_view>

namespace servotune::fileio {

std::filesystem::path pathFromUtf8(std::string_view name);

}  // namespace servotune::fileio
