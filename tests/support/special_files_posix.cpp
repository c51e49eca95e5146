/*
 * POSIX versions of the special-file helpers: mkfifo for FIFOs, /dev/null as the null device.
 */
#include <sys/stat.h>

#include "tests/support/special_files.h"

namespace servotune::testing {

bool makeFifo(const std::filesystem::path& path) {
  // Owner-only read and write; mkfifo fails, so false returns, if the path already exists.
  return ::mkfifo(path.c_str(), 0600) == 0;
}

std::filesystem::path nullDevice() {
  return "/dev/null";
}

}  // namespace servotune::testing
