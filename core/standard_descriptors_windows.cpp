#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

#include "core/standard_streams.h"

namespace servotune::core {

namespace {

// The C runtime gives a descriptor that the program was started without the handle -1, or -2
// where it has no console either.
bool missing(int descriptor) {
  const intptr_t handle = ::_get_osfhandle(descriptor);
  return handle == -1 || handle == -2 || handle == 0;
}

}  // namespace

// Windows' NUL stands in for /dev/null.
bool openMissingStandardDescriptors() {
  std::FILE* const streams[] = {stdin, stdout, stderr};
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (!missing(descriptor))
      continue;
    const int opened = ::_wopen(L"NUL", (descriptor == 0 ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
    if (opened < 0)
      return false;
    const bool placed = opened == descriptor || ::_dup2(opened, descriptor) == 0;
    if (opened != descriptor)
      ::_close(opened);
    if (!placed)
      return false;
    // msvcrt left the descriptor's stream bound to none (-2), where every write fails.
    streams[descriptor]->_file = descriptor;
  }
  return true;
}

}  // namespace servotune::core
