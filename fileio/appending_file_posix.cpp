/*
 * Implements the appending log file on POSIX. The constructor resolves symbolic links with
 * followedTarget, opens the result without following further links, refuses anything but a regular
 * file, then clears O_NONBLOCK. startWith holds an exclusive flock across the size test and the
 * header write, and append sends each record with one write call, retried only on EINTR. Callers
 * check isOpen() and call startWith before their first append.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "fileio/appending_file.h"
#include "fileio/followed_link.h"

namespace servotune::fileio {

AppendingFile::AppendingFile(const std::filesystem::path& path) {
  // followedTarget fills error_ itself when it refuses the path, and the object stays closed.
  const std::optional<std::filesystem::path> followed = followedTarget(path, error_);
  if (!followed)
    return;
  // Without O_NONBLOCK, opening a FIFO waits for a reader that may never come. The links were
  // followed above, under our rule; a link that turned up since is not followed.
  const int fd = ::open(followed->c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  // ELOOP from O_NOFOLLOW, when the last component has become a link, is reported through strerror
  // like any other failure.
  if (fd < 0) {
    error_ = errno == EISDIR ? "it is a folder" : std::strerror(errno);
    return;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error_ = "it is not a regular file";
    ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The int descriptor is stored widened in file_.
  file_ = fd;
}

AppendingFile::~AppendingFile() {
  if (isOpen())
    ::close(static_cast<int>(file_));
}

bool AppendingFile::startWith(std::string_view header) {
  if (!isOpen()) {
    error_ = "it is not open";
    return false;
  }
  // flock locks are advisory: they exclude only other processes that also lock, as startWith does.
  // A wait broken by a signal is retried.
  int locked = -1;
  do {
    locked = ::flock(static_cast<int>(file_), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool written = true;
  // The size is read only once the lock is held, so a process that waited on the lock sees the
  // header already there and writes nothing.
  if (::fstat(static_cast<int>(file_), &status) != 0) {
    error_ = std::strerror(errno);
    written = false;
  } else if (status.st_size == 0) {
    written = append(header);
  }
  ::flock(static_cast<int>(file_), LOCK_UN);
  return written;
}

// Also called by startWith under the lock; append itself takes no lock and relies on O_APPEND
// alone.
bool AppendingFile::append(std::string_view record) {
  if (!isOpen()) {
    error_ = "it is not open";
    return false;
  }
  ssize_t written = -1;
  do {
    written = ::write(static_cast<int>(file_), record.data(), record.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(record.size()))
    return true;
  error_ = written < 0 ? std::strerror(errno) : "the disk took only part of it";
  return false;
}

}  // namespace servotune::fileio
