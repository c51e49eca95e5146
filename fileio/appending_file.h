#pragma once

// A log file that records are appended to, by this process and maybe by others at once: each
// record goes out in one write on a file opened for appending, so records from several
// processes never interleave, and nothing already in the file is ever rewritten or cut.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace servotune::fileio {

class AppendingFile {
 public:
  // Opens the file for appending, creating it when it is missing; check isOpen(). A FIFO, a
  // device or a folder is refused at once; a symbolic link is followed as followedTarget() says.
  explicit AppendingFile(const std::filesystem::path& path);
  AppendingFile(const AppendingFile&) = delete;
  AppendingFile& operator=(const AppendingFile&) = delete;
  AppendingFile(AppendingFile&& other) noexcept
      : file_(std::exchange(other.file_, kNoFile)), error_(std::move(other.error_)) {}
  AppendingFile& operator=(AppendingFile&&) = delete;
  ~AppendingFile();

  bool isOpen() const { return file_ != kNoFile; }
  // Appends header when the file is empty. The test and the write happen under an exclusive lock,
  // so that of several processes starting on one new file, only the first writes it.
  bool startWith(std::string_view header);
  // Appends the record whole with one write; false, with error(), when not all of it went out.
  bool append(std::string_view record);
  // Why the file could not be opened or the last record not appended.
  const std::string& error() const { return error_; }

 private:
  // A descriptor on Linux, a HANDLE on Windows, where INVALID_HANDLE_VALUE is -1 too.
  static constexpr std::intptr_t kNoFile = -1;
  std::intptr_t file_ = kNoFile;
  std::string error_;
};

}  // namespace servotune::fileio
