/*
 * Opens a file for reading on POSIX, checks with fstat on the open descriptor that it is a regular
 * file, then wraps the descriptor in a blocking C stream. openForUpdate opens an existing file for
 * reading and writing.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fileio/regular_file.h"

namespace servotune::fileio {

Stream openRegularFile(const std::filesystem::path& path, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // status stays zeroed when fstat fails, so that case reports not a regular file.
    error = S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Stream stream(::fdopen(fd, "rb"));
  if (!stream) {
    error = std::strerror(errno);
    ::close(fd);
  }
  return stream;
}

Stream openForUpdate(const std::filesystem::path& path) {
  return Stream(std::fopen(path.c_str(), "r+b"));
}

}  // namespace servotune::fileio
