/*
 * Reads at most maxBytes of a regular file in fixed chunks and notes whether more bytes follow.
 * Opening the file and refusing anything that is not a regular file are left to openRegularFile.
 */
#include "fileio/regular_file.h"

#include <algorithm>
#include <array>

namespace servotune::fileio {

namespace {
constexpr std::size_t kReadChunkBytes = 64 * 1024;
}  // namespace

std::optional<FileContent> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error) {
  const Stream stream = openRegularFile(path, error);
  if (!stream)
    return std::nullopt;
  // Grows as the bytes come, so that a generous limit costs nothing for a small file.
  FileContent content;
  std::array<std::uint8_t, kReadChunkBytes> chunk;
  while (content.bytes.size() < maxBytes) {
    // Never asks for more than the limit leaves: with maxBytes 100000, the first read wants 65536
    // and the second 34464.
    const std::size_t wanted = std::min(chunk.size(), maxBytes - content.bytes.size());
    const std::size_t got = std::fread(chunk.data(), 1, wanted, stream.get());
    content.bytes.insert(content.bytes.end(), chunk.begin(),
                         chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < wanted)
      break;
  }
  // More can remain only at exactly maxBytes, and one extra byte tells, so a file of exactly
  // maxBytes is not longer.
  content.longer = content.bytes.size() == maxBytes && std::fgetc(stream.get()) != EOF;
  if (std::ferror(stream.get())) {
    error = "cannot be read";
    return std::nullopt;
  }
  return content;
}

}  // namespace servotune::fileio
