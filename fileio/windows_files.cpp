/*
 * kindOf classifies an open handle, and streamOwning turns a handle into a C stream through a CRT
 * descriptor. replaceExisting swaps a replacement in with ReplaceFileW on absolute paths.
 */
#include "fileio/windows_files.h"

#include <fcntl.h>
#include <io.h>

#include <cstring>

namespace servotune::fileio {

HandleKind kindOf(HANDLE handle) {
  // Pipes, consoles and character devices are not disk files, so only disk handles are asked for
  // attributes.
  if (::GetFileType(handle) != FILE_TYPE_DISK)
    return HandleKind::kOther;
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information) == 0)
    return HandleKind::kOther;
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? HandleKind::kFolder
                                                                        : HandleKind::kRegularFile;
}

std::FILE* streamOwning(HANDLE handle, const char* mode) {
  const bool reading = std::strchr(mode, 'r') != nullptr;
  // The descriptor's access follows the 'r' in mode, so "rb" gives read-only and "wb" write-only.
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                           (reading ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = ::_fdopen(descriptor, mode);
  // Once _open_osfhandle succeeds, the descriptor owns the handle, so closing the descriptor
  // closes the handle too.
  if (stream == nullptr)
    ::_close(descriptor);
  return stream;
}

// Full names: wine's ReplaceFileW refuses relative ones (ERROR_DIRECTORY).
bool replaceExisting(const std::filesystem::path& target,
                     const std::filesystem::path& replacement) {
  std::error_code ignored;
  return ::ReplaceFileW(std::filesystem::absolute(target, ignored).c_str(),
                        std::filesystem::absolute(replacement, ignored).c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

}  // namespace servotune::fileio
