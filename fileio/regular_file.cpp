#include "fileio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

std::optional<FileContent> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error) {
  const Stream stream = openRegularFile(path, error);
  if (!stream)
    return std::nullopt;
  FileContent content;
  content.bytes.resize(maxBytes);
  const std::size_t got = std::fread(content.bytes.data(), 1, maxBytes, stream.get());
  content.bytes.resize(got);
  if (std::ferror(stream.get())) {
    error = "cannot be read";
    return std::nullopt;
  }
  content.longer = got == maxBytes && std::fgetc(stream.get()) != EOF;
  if (std::ferror(stream.get())) {
    error = "cannot be read";
    return std::nullopt;
  }
  return content;
}

}  // namespace servotune::fileio
