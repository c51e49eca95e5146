#pragma once

// One private folder per fuzz process for the files a target must hand over by path; it goes
// when the process ends normally.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/fileio/temporary_folder.h"

namespace servotune::fuzz {

inline const fileio::TemporaryFolder& scratchFolder() {
  static const fileio::TemporaryFolder folder;
  return folder;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
  fileio::writeBytes(path, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace servotune::fuzz
