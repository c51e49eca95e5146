/*
 * Opens a file with a shared read handle on Windows, takes the handle's kind from kindOf, and
 * hands it to a C stream that owns it from then on.
 */
#include <windows.h>

#include "fileio/regular_file.h"
#include "fileio/windows_error.h"
#include "fileio/windows_files.h"

namespace servotune::fileio {

Stream openRegularFile(const std::filesystem::path& path, std::string& error) {
  // Backup semantics let a folder open too, so that it can be named as one.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = windowsErrorText(::GetLastError());
    return nullptr;
  }
  // The kind comes from the open handle, so a device name such as NUL is refused as not a regular
  // file.
  const HandleKind kind = kindOf(file);
  if (kind != HandleKind::kRegularFile) {
    error = kind == HandleKind::kFolder ? "is a folder" : "is not a regular file";
    ::CloseHandle(file);
    return nullptr;
  }
  Stream stream(streamOwning(file, "rb"));
  // streamOwning has already closed the handle on failure, so none is closed here.
  if (!stream)
    error = "cannot be read";
  return stream;
}

Stream openForUpdate(const std::filesystem::path& path) {
  return Stream(::_wfopen(path.c_str(), L"r+b"));
}

}  // namespace servotune::fileio
