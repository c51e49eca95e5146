#include "fileio/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace servotune::fileio {
namespace {

namespace fs = std::filesystem;

// The permission bits a new file gets from open(2) with mode 0666 under the current umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A symbolic link is followed so that the file it names is replaced and the link kept.
fs::path resolvedTarget(const fs::path& target) {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error)
      return resolved;
  }
  return target;
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& target) : target_(resolvedTarget(target)) {
  std::error_code code;
  const fs::file_status status = fs::status(target_, code);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    fail("it is not a regular file");
    return;
  }
  std::string pattern = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX"));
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

ReplacingFile::~ReplacingFile() {
  if (stream_)
    std::fclose(stream_);
  if (!committed_ && !temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }
}

bool ReplacingFile::fail(const std::string& what) {
  if (error_.empty())
    error_ = what;
  return false;
}

bool ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  if (!stream_)
    return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    return fail(std::strerror(errno));
  return true;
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

bool replaceFile(const fs::path& target, std::span<const std::uint8_t> bytes, std::string& error) {
  ReplacingFile file(target);
  if (file.write(bytes) && file.commit())
    return true;
  error = file.error();
  return false;
}

}  // namespace servotune::fileio
