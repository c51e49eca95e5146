/*
 * Makes a write beyond the file-size limit fail instead of ending the process.
 */
#include <csignal>

#include "fileio/file_size_limit.h"

namespace servotune::fileio {

void reportFileSizeLimitAsWriteError() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace servotune::fileio
