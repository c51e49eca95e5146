#pragma once

// Writes a file so that the old one survives any failure: the bytes go to a new temporary file
// created exclusively in the target's folder, which replaces the target only once it has been
// written completely and flushed to disk.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace servotune::fileio {

class ReplacingFile {
 public:
  // Creates the temporary file; check isOpen(). A target that is a symbolic link is followed as
  // followedTarget() says, so the file it points to is replaced (or made) and the link stays. A
  // target the user may not write is refused.
  explicit ReplacingFile(const std::filesystem::path& target);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();

  bool isOpen() const { return stream_ != nullptr; }
  // For writers that stream their output; nullptr when the file could not be created.
  std::FILE* stream() const { return stream_; }
  bool write(std::span<const std::uint8_t> bytes);
  // Flushes and syncs the bytes, gives them the target's permission bits (or those a new file
  // gets), and renames them over the target. False, and the target untouched, on any failure.
  bool commit();

  // Why the file could not be created, written or committed.
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
  std::string error_;
};

// Replaces target with bytes whole, or leaves it as it was; error says why it failed.
bool replaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 std::string& error);

}  // namespace servotune::fileio
