#include <windows.h>

#include <optional>

#include "fileio/appending_file.h"
#include "fileio/followed_link.h"
#include "fileio/windows_error.h"
#include "fileio/windows_files.h"

namespace servotune::fileio {

namespace {

// Windows' byte-range locks are binding: a lock over the file would make another program's
// append fail. The lock that makes startWith() exclusive sits on one byte far past any end of
// file instead, which no record ever reaches.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

HANDLE handleOf(std::intptr_t file) {
  return reinterpret_cast<HANDLE>(file);
}

OVERLAPPED lockPosition() {
  OVERLAPPED position{};
  position.Offset = kLockOffsetLow;
  position.OffsetHigh = kLockOffsetHigh;
  return position;
}

}  // namespace

AppendingFile::AppendingFile(const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> followed = followedTarget(path, error_);
  if (!followed)
    return;
  const DWORD attributes = ::GetFileAttributesW(followed->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error_ = "it is a folder";
    return;
  }
  // Appending only: every write goes to the end of the file, whoever else appends meanwhile.
  const HANDLE file = ::CreateFileW(followed->c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error_ = windowsErrorText(::GetLastError());
    return;
  }
  if (kindOf(file) != HandleKind::kRegularFile) {
    error_ = "it is not a regular file";
    ::CloseHandle(file);
    return;
  }
  file_ = reinterpret_cast<std::intptr_t>(file);
}

AppendingFile::~AppendingFile() {
  if (isOpen())
    ::CloseHandle(handleOf(file_));
}

bool AppendingFile::startWith(std::string_view header) {
  if (!isOpen()) {
    error_ = "it is not open";
    return false;
  }
  OVERLAPPED position = lockPosition();
  if (::LockFileEx(handleOf(file_), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &position) == 0) {
    error_ = windowsErrorText(::GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  bool written = true;
  if (::GetFileSizeEx(handleOf(file_), &size) == 0) {
    error_ = windowsErrorText(::GetLastError());
    written = false;
  } else if (size.QuadPart == 0) {
    written = append(header);
  }
  position = lockPosition();
  ::UnlockFileEx(handleOf(file_), 0, 1, 0, &position);
  return written;
}

bool AppendingFile::append(std::string_view record) {
  if (!isOpen()) {
    error_ = "it is not open";
    return false;
  }
  DWORD written = 0;
  const bool wrote = ::WriteFile(handleOf(file_), record.data(), static_cast<DWORD>(record.size()),
                                 &written, nullptr) != 0;
  if (wrote && written == record.size())
    return true;
  error_ = wrote ? "the disk took only part of it" : windowsErrorText(::GetLastError());
  return false;
}

}  // namespace servotune::fileio
