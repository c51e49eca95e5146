#include "fileio/file_size_limit.h"

namespace servotune::fileio {

// Windows has no file-size signal: a write past a quota fails as one on a full disk does.
void reportFileSizeLimitAsWriteError() {}

}  // namespace servotune::fileio
