#include <fcntl.h>
#include <io.h>

#include "core/standard_streams.h"

namespace servotune::core {

// Windows' NUL stands in for /dev/null.
bool openMissingStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::_get_osfhandle(descriptor) != -1)
      continue;
    const int opened = ::_wopen(L"NUL", (descriptor == 0 ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
    if (opened < 0)
      return false;
    const bool placed = opened == descriptor || ::_dup2(opened, descriptor) == 0;
    if (opened != descriptor)
      ::_close(opened);
    if (!placed)
      return false;
  }
  return true;
}

}  // namespace servotune::core
