#pragma once

// Files that are no regular files, for the tests of what is refused as such.

#include <filesystem>

namespace servotune::testing {

// A FIFO at path; false where the file system has none (Windows: its named pipes live in no
// folder).
bool makeFifo(const std::filesystem::path& path);

// The device that swallows what is written: /dev/null, or NUL on Windows.
std::filesystem::path nullDevice();

}  // namespace servotune::testing
