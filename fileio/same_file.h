#pragma once

// Whether two names stand for one file, so that an output never overwrites an input.

#include <filesystem>

namespace servotune::fileio {

// The same device and inode when both exist (a link or another path to one file included);
// otherwise the same absolute path once "." and ".." are taken out.
bool namesSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace servotune::fileio
