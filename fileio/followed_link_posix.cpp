#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "fileio/followed_link.h"

namespace servotune::fileio {

namespace {

namespace fs = std::filesystem;

// The kernel follows no longer chain of links.
constexpr int kMaxLinksFollowed = 40;

// A link in a sticky folder that all may write is followed only when its owner is the folder's
// owner or the user following it.
bool mayFollow(const fs::path& link, const struct stat& linkStatus, std::string& error) {
  const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
  struct stat folderStatus {};
  if (::stat(folder.c_str(), &folderStatus) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool shared =
      (folderStatus.st_mode & S_ISVTX) != 0 && (folderStatus.st_mode & S_IWOTH) != 0;
  if (!shared || linkStatus.st_uid == folderStatus.st_uid || linkStatus.st_uid == ::geteuid())
    return true;
  error = "it is a symbolic link that another user made in a shared folder";
  return false;
}

}  // namespace

std::optional<fs::path> followedTarget(const fs::path& name, std::string& error) {
  fs::path path = name;
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      return path;
    if (!mayFollow(path, status, error))
      return std::nullopt;
    std::error_code code;
    const fs::path target = fs::read_symlink(path, code);
    if (code) {
      error = code.message();
      return std::nullopt;
    }
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  error = std::strerror(ELOOP);
  return std::nullopt;
}

}  // namespace servotune::fileio
