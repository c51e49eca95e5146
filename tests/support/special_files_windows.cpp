#include "tests/support/special_files.h"

namespace servotune::testing {

// Windows' named pipes live in \\.\pipe\, never in a folder of files.
bool makeFifo(const std::filesystem::path&) {
  return false;
}

std::filesystem::path nullDevice() {
  return "NUL";
}

}  // namespace servotune::testing
