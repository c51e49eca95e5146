/*
 * Opens a log file for appending on POSIX, refuses anything but a regular file and notes whether
 * it was empty at open. Each record then goes out with a single write call.
 */
#include "fileio/appending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace servotune::fileio {

AppendingFile::AppendingFile(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a reader that may never come.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // EISDIR gets its own text; every other failure takes the system's text.
    error_ = errno == EISDIR ? "it is a folder" : std::strerror(errno);
    return;
  }
  struct stat status {};
  // The test runs on the open descriptor, so it judges the file actually opened, not the path.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error_ = "it is not a regular file";
    ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  wasEmpty_ = status.st_size == 0;
}

// The source keeps -1, so its destructor closes nothing.
AppendingFile::AppendingFile(AppendingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      wasEmpty_(other.wasEmpty_),
      error_(std::move(other.error_)) {}

AppendingFile::~AppendingFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool AppendingFile::append(std::string_view record) {
  if (fd_ < 0) {
    error_ = "it is not open";
    return false;
  }
  ssize_t written = -1;
  do {
    written = ::write(fd_, record.data(), record.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(record.size()))
    return true;
  error_ = written < 0 ? std::strerror(errno) : "the disk took only part of it";
  return false;
}

}  // namespace servotune::fileio
