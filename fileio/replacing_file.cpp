/*
 * Holds the parts of ReplacingFile shared by both platforms: cleanup, keeping the first error, and
 * plain writing.
 */
#include "fileio/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace servotune::fileio {

namespace fs = std::filesystem;

ReplacingFile::~ReplacingFile() {
  if (stream_)
    std::fclose(stream_);
  // After a commit the temporary has been renamed onto the target, so its old name no longer holds
  // this file.
  if (!committed_ && !temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }
}

bool ReplacingFile::fail(const std::string& what) {
  // Keeps the first failure, so a later generic message cannot hide the cause.
  if (error_.empty())
    error_ = what;
  return false;
}

bool ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  if (!stream_)
    return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    return fail(std::strerror(errno));
  return true;
}

bool replaceFile(const fs::path& target, std::span<const std::uint8_t> bytes, std::string& error) {
  ReplacingFile file(target);
  // commit runs only after a full write; on either failure the destructor removes the temporary.
  if (file.write(bytes) && file.commit())
    return true;
  error = file.error();
  return false;
}

}  // namespace servotune::fileio
