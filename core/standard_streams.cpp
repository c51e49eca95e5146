#include "core/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "fileio/file_size_limit.h"

namespace servotune::core {

namespace {

constexpr int kFailure = 1;

// Flushes both the C++ stream and C's stream over one descriptor; false when anything written
// to them was lost, then with errno set where the failure was the flush's own.
bool flushed(std::ostream& stream, std::FILE* file) {
  errno = 0;
  const bool streamFlushed = stream.flush().good();
  const bool fileFlushed = std::fflush(file) == 0;
  return streamFlushed && fileFlushed && std::ferror(file) == 0;
}

}  // namespace

bool prepareProgramFiles() {
  if (!openMissingStandardDescriptors())
    return false;
  fileio::reportFileSizeLimitAsWriteError();
  return true;
}

int finishStandardOutput(int status, std::string_view program) {
  const bool outputWritten = flushed(std::cout, stdout);
  const int reason = errno;
  if (!outputWritten) {
    std::cerr << program << ": the output could not be written in full";
    if (reason != 0)
      std::cerr << ": " << std::strerror(reason);
    std::cerr << ".\n";
  }
  const bool errorsWritten = flushed(std::cerr, stderr);
  return status == 0 && !(outputWritten && errorsWritten) ? kFailure : status;
}

}  // namespace servotune::core
