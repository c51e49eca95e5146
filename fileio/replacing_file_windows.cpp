#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

#include "fileio/followed_link.h"
#include "fileio/replacing_file.h"
#include "fileio/windows_error.h"
#include "fileio/windows_files.h"

namespace servotune::fileio {

namespace {

namespace fs = std::filesystem;

// Short whatever the target's name, so that a name as long as the folder allows can be saved.
constexpr const wchar_t* kTemporaryPrefix = L".servotune.";
constexpr int kTemporaryNameAttempts = 100;

// Whether the user may write the existing file, as opening it for writing would tell: the
// read-only attribute and the file's access rights both count. Opening it changes nothing.
std::string writeRefusal(const fs::path& target) {
  const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return windowsErrorText(::GetLastError());
  ::CloseHandle(file);
  return {};
}

// A new file that no one else has opened, or INVALID_HANDLE_VALUE.
HANDLE createTemporary(const fs::path& folder, fs::path& name) {
  std::random_device random;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    name = folder / (kTemporaryPrefix + std::to_wstring(random()));
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
      return file;
  }
  return INVALID_HANDLE_VALUE;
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
  if (fs::exists(status)) {
    if (const std::string refusal = writeRefusal(target_); !refusal.empty()) {
      fail(refusal);
      return;
    }
  }
  fs::path temporary;
  const HANDLE file = createTemporary(target_.parent_path(), temporary);
  if (file == INVALID_HANDLE_VALUE) {
    fail(windowsErrorText(::GetLastError()));
    return;
  }
  temporary_ = temporary;
  stream_ = streamOwning(file, "wb");
  if (!stream_)
    fail(std::strerror(errno));
}

// An existing target is replaced by ReplaceFileW, which gives the new file the old one's
// attributes and access rights, as the Linux build keeps the permission bits.
bool ReplacingFile::commit() {
  if (!stream_ || committed_)
    return fail("the file is not open");
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream_)));
  const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const int writeErrno = errno;
  const bool flushed = written && ::FlushFileBuffers(handle) != 0;
  const DWORD flushError = ::GetLastError();
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written)
    return fail(std::strerror(writeErrno));
  if (!flushed)
    return fail(windowsErrorText(flushError));
  if (!closed)
    return fail(std::strerror(errno));
  std::error_code code;
  const bool replacing = fs::exists(target_, code);
  const bool moved =
      replacing ? replaceExisting(target_, temporary_)
                : ::MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  if (!moved)
    return fail(windowsErrorText(::GetLastError()));
  committed_ = true;
  return true;
}

}  // namespace servotune::fileio
