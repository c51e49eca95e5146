/*
 * Compares two names by device and inode through stat, which follows links, and falls back to
 * normalized paths when neither exists.
 */
#include <sys/stat.h>

#include <system_error>

#include "fileio/same_file.h"

namespace servotune::fileio {

bool namesSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {};
  struct stat second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  // One existing name and one missing name are never the same file.
  if (firstExists || secondExists)
    return false;
  std::error_code ignored;
  return std::filesystem::weakly_canonical(a, ignored) ==
         std::filesystem::weakly_canonical(b, ignored);
}

}  // namespace servotune::fileio
