#include <windows.h>

#include <system_error>

#include "fileio/followed_link.h"
#include "fileio/windows_error.h"

namespace servotune::fileio {

namespace {

namespace fs = std::filesystem;

// Windows follows no longer chain of links either.
constexpr int kMaxLinksFollowed = 63;

}  // namespace

// Windows has no sticky shared folder such as /tmp: every link the user may read is followed.
std::optional<fs::path> followedTarget(const fs::path& name, std::string& error) {
  fs::path path = name;
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    std::error_code code;
    if (!fs::is_symlink(fs::symlink_status(path, code)))
      return path;
    const fs::path target = fs::read_symlink(path, code);
    if (code) {
      error = code.message();
      return std::nullopt;
    }
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  error = windowsErrorText(ERROR_CANT_RESOLVE_FILENAME);
  return std::nullopt;
}

}  // namespace servotune::fileio
