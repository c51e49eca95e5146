#pragma once

// One private folder per fuzz process for the files a target must hand over by path; it goes
// when the process ends normally.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace servotune::fuzz {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "servotune-fuzz-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline const ScratchFolder& scratchFolder() {
  static const ScratchFolder folder;
  return folder;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

}  // namespace servotune::fuzz
