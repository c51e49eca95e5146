#pragma once

// A log file that records are appended to, by this process and maybe by others at once: each
// record goes out in one write on a file opened for appending, so records from several
// processes never interleave, and nothing already in the file is ever rewritten or cut.

#include <filesystem>
#include <string>
#include <string_view>

namespace servotune::fileio {

class AppendingFile {
 public:
  // Opens the file for appending, creating it when it is missing; check isOpen(). A FIFO, a
  // device or a folder is refused at once; a symbolic link is followed as followedTarget() says.
  explicit AppendingFile(const std::filesystem::path& path);
  AppendingFile(const AppendingFile&) = delete;
  AppendingFile& operator=(const AppendingFile&) = delete;
  AppendingFile(AppendingFile&& other) noexcept;
  AppendingFile& operator=(AppendingFile&&) = delete;
  ~AppendingFile();

  bool isOpen() const { return fd_ >= 0; }
  // Appends header when the file is empty. The test and the write happen under an exclusive lock,
  // so that of several processes starting on one new file, only the first writes it.
  bool startWith(std::string_view header);
  // Appends the record whole with one write; false, with error(), when not all of it went out.
  bool append(std::string_view record);
  // Why the file could not be opened or the last record not appended.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace servotune::fileio
