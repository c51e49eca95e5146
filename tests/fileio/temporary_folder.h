/*
 * Gives each test its own folder in the system's temporary directory, removed with its contents
 * when the object goes out of scope. It also supplies byte-level helpers that write and read files
 * there.
 */
#pragma once

// A fresh folder per test, removed with everything in it afterwards.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace servotune::fileio {

class TemporaryFolder {
 public:
  // Made exclusively and for the user alone, as mkdtemp makes one.
  TemporaryFolder() {
    std::random_device random;
    // create_directory returns false when the name is already taken, so the loop draws another
    // random name.
    do {
      path_ = std::filesystem::temp_directory_path() / ("servotune-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
    // permissions replaces the mode by default, which leaves only owner read, write and search.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  ~TemporaryFolder() {
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  std::size_t entries() const {
    // Counts only the folder's direct entries, not the contents of subfolders.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                  std::filesystem::directory_iterator()));
  }

 private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream writes and closes at the end of this statement, so the bytes are on disk
  // when the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace servotune::fileio
