/*
 * Maps Windows error codes to errno values by a linear search of a fixed table. It turns a code
 * into strerror text, or into a numbered message when the code has no counterpart.
 */
#include "fileio/windows_error.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace servotune::fileio {

namespace {

// Several Windows codes share one errno, as both not-found codes give ENOENT; lookup only runs
// from code to errno.
constexpr std::pair<DWORD, int> kErrnoOfWindowsError[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
};

}  // namespace

int errnoFromWindowsError(unsigned long code) {
  for (const auto& [windowsError, errnoValue] : kErrnoOfWindowsError) {
    if (windowsError == code)
      return errnoValue;
  }
  // 0 means no counterpart, which the test in windowsErrorText relies on.
  return 0;
}

std::string windowsErrorText(unsigned long code) {
  if (const int errnoValue = errnoFromWindowsError(code))
    return std::strerror(errnoValue);
  return "Windows error " + std::to_string(code);
}

}  // namespace servotune::fileio
