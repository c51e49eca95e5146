#pragma once

// A folder that keeps virtual servos between runs (--sim-state DIR). It must belong to the user
// running the program, or to root. It is opened once, and the files in it are reached through it
// without following links, so that a link another user planted there is never followed. It is
// locked for as long as it is open: a second program on it is refused at once. Each platform has
// its file (state_folder_posix.cpp, state_folder_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace servotune::sim {

class StateFolder : public std::enable_shared_from_this<StateFolder> {
 public:
  // Opens dir, creating it when missing, and locks it. Throws std::runtime_error naming dir when
  // it cannot be used.
  static std::shared_ptr<StateFolder> open(const std::filesystem::path& dir);
  // A folder in this one, created when missing and checked as this one is; it keeps this one,
  // and so the lock, open.
  std::shared_ptr<StateFolder> subfolder(const std::string& name) const;

  ~StateFolder();
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The functions below take a file's name in this folder and say in error, naming the file,
  // why they failed.

  // The first maxBytes bytes of the file, or nothing when it does not exist. False for a link,
  // something other than a regular file, or a file that cannot be read.
  bool read(const std::string& name, std::size_t maxBytes,
            std::optional<std::vector<std::uint8_t>>& content, std::string& error) const;
  // Makes the file hold bytes: a new file, written whole, then renamed over the old one with the
  // old one's permission bits, and the folder synced.
  bool replace(const std::string& name, std::span<const std::uint8_t> bytes,
               std::string& error) const;
  // Writes bytes at offset into the existing file with one write.
  bool writeAt(const std::string& name, std::size_t offset, std::span<const std::uint8_t> bytes,
               std::string& error) const;
  bool exists(const std::string& name) const;
  // Removing a file that is not there succeeds.
  bool remove(const std::string& name, std::string& error) const;

 private:
  StateFolder(int descriptor, std::filesystem::path path,
              std::shared_ptr<const StateFolder> parent);
  // A descriptor of the regular file, or -1 with the reason.
  int openFile(const std::string& name, int flags, int& reason) const;
  std::string failure(const std::string& what, const std::string& name, int reason) const;

  // The folder's descriptor on Linux; on Windows the handle of its lock, a named mutex
  // (HandleToLong), -1 in a subfolder, whose parent holds the lock.
  int descriptor_;
  std::filesystem::path path_;
  std::shared_ptr<const StateFolder> parent_;
};

}  // namespace servotune::sim
