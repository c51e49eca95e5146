#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "fileio/followed_link.h"
#include "fileio/replacing_file.h"

namespace servotune::fileio {
namespace {

namespace fs = std::filesystem;

// The permission bits a new file gets from open(2) with mode 0666 under the current umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Short whatever the target's name, so that a name as long as the folder allows can be saved.
constexpr const char* kTemporaryName = ".servotune.XXXXXX";

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& target) {
  const std::optional<fs::path> followed = followedTarget(target, error_);
  if (!followed)
    return;
  target_ = *followed;
  std::error_code code;
  const fs::file_status status = fs::status(target_, code);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    fail("it is not a regular file");
    return;
  }
  // A file the user may not write is refused, as opening it for writing would be.
  if (fs::exists(status) && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    fail(std::strerror(errno));
    return;
  }
  std::string pattern = target_.parent_path() / kTemporaryName;
  // mkstemp creates the file exclusively with mode 0600, so no one else can plant or read it.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    fail(std::strerror(errno));
    return;
  }
  temporary_ = pattern;
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    fail(std::strerror(errno));
    ::close(fd);
  }
}

bool ReplacingFile::commit() {
  if (!stream_ || committed_)
    return fail("the file is not open");
  struct stat existing {};
  const mode_t mode =
      ::stat(target_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
  const int fd = ::fileno(stream_);
  const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) &&
                       ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed)
    return fail(std::strerror(written ? errno : writeErrno));
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    return fail(std::strerror(errno));
  committed_ = true;
  syncFolder(target_.parent_path());
  return true;
}

}  // namespace servotune::fileio
