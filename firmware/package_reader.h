#pragma once

// Reads a package file into the package the update runs. The file is deciphered in memory:
// neither the plain text nor any part of it is ever written to disk.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "crypto/xaes.h"
#include "firmware/package.h"

namespace servotune::firmware {

using PackageKey = std::array<std::uint8_t, 16>;

struct PackageReading {
  std::optional<Package> package;
  std::string refusal;  // the log line when there is no package
};

// Refuses a file that cannot be read or deciphered with the key (or when the cipher's library is
// missing, saying so), or holds no line ("Error 1033"), and a package with a line the update
// cannot use whole ("Error 1034", naming it).
PackageReading readPackage(const std::filesystem::path& file, crypto::TXAes& cipher,
                           const PackageKey& key);

}  // namespace servotune::firmware
