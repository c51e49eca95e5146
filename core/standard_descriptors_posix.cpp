#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/standard_streams.h"

namespace servotune::core {

bool openMissingStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The lowest free descriptor is the one missing: those below it are open by now.
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != descriptor) {
      if (opened >= 0)
        ::close(opened);
      return false;
    }
  }
  return true;
}

}  // namespace servotune::core
