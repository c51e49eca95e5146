#pragma once

// A package's plain text from its lines, and the package file enciphered from it, as tests
// write them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "crypto/xaes.h"
#include "firmware/package_reader.h"
#include "tests/fileio/temporary_folder.h"

namespace servotune::firmware {

// Each line followed by CR LF.
inline std::string packageLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// Writes plain enciphered with key to file; false, and nothing written, when plain is too large
// for a container.
inline bool writePackageFile(const std::filesystem::path& file, const std::string& plain,
                             const PackageKey& key) {
  std::vector<std::uint8_t> container;
  if (!crypto::TXAes().encryptToContainer(
          {reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()}, key.data(),
          container))
    return false;
  fileio::writeBytes(file, std::string(container.begin(), container.end()));
  return true;
}

}  // namespace servotune::firmware
