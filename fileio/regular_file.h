#pragma once

// Opens files for reading only when they are regular files: a FIFO, a device or a folder is
// refused at once instead of blocking or yielding endless bytes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servotune::fileio {

struct StreamClose {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamClose>;

// A read-only stream of a regular file, or nullptr with the reason in error.
Stream openRegularFile(const std::filesystem::path& path, std::string& error);

// An existing file opened for reading and writing, so that one the user may not write is refused
// too; nullptr when it cannot be opened so.
Stream openForUpdate(const std::filesystem::path& path);

struct FileContent {
  std::vector<std::uint8_t> bytes;  // the first maxBytes bytes at most
  bool longer = false;              // the file holds more than maxBytes
};

// Reads a regular file up to maxBytes; nothing, with the reason in error, when it cannot be
// opened, is no regular file or cannot be read.
std::optional<FileContent> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error);

}  // namespace servotune::fileio
