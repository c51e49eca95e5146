/*
 * identityOf opens each name for its attributes only and reads the volume serial and file index.
 * namesSameFile compares them as device and inode, with the same fallback to normalized paths when
 * neither exists.
 */
#include <windows.h>

#include <optional>
#include <system_error>

#include "fileio/same_file.h"

namespace servotune::fileio {

namespace {

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The volume's serial number and the file's index on it: Windows' device and inode.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  // Backup semantics let a folder open too, and asking only for attributes with full sharing opens
  // a file that others hold open.
  const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  // The handle is closed before the result is tested, so it is closed on both paths.
  const bool known = ::GetFileInformationByHandle(file, &information) != 0;
  ::CloseHandle(file);
  if (!known)
    return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                      information.nFileIndexLow};
}

}  // namespace

bool namesSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::optional<FileIdentity> first = identityOf(a);
  const std::optional<FileIdentity> second = identityOf(b);
  if (first && second)
    return *first == *second;
  if (first || second)
    return false;
  std::error_code ignored;
  return std::filesystem::weakly_canonical(a, ignored) ==
         std::filesystem::weakly_canonical(b, ignored);
}

}  // namespace servotune::fileio
