#include "fileio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace servotune::fileio {

namespace {
constexpr std::size_t kReadChunkBytes = 64 * 1024;
}  // namespace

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
  // Grows as the bytes come, so that a generous limit costs nothing for a small file.
  FileContent content;
  std::array<std::uint8_t, kReadChunkBytes> chunk;
  while (content.bytes.size() < maxBytes) {
    const std::size_t wanted = std::min(chunk.size(), maxBytes - content.bytes.size());
    const std::size_t got = std::fread(chunk.data(), 1, wanted, stream.get());
    content.bytes.insert(content.bytes.end(), chunk.begin(),
                         chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < wanted)
      break;
  }
  content.longer = content.bytes.size() == maxBytes && std::fgetc(stream.get()) != EOF;
  if (std::ferror(stream.get())) {
    error = "cannot be read";
    return std::nullopt;
  }
  return content;
}

}  // namespace servotune::fileio
