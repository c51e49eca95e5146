#include "core/broken_pipe.h"

namespace servotune::core {

// Windows has no SIGPIPE: a write to a closed pipe fails, and the output check reports it.
void ignoreBrokenPipe() {}

void restoreBrokenPipe() {}

}  // namespace servotune::core
