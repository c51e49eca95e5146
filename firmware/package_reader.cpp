/*
 * Reads a package file into a Package. The file's bytes, up to kPackageMaxBytes, are deciphered
 * into plain, cut at the first NUL and handed to parsePackage. Every failure comes back as a
 * PackageReading that holds a refusal line instead of a package.
 */
#include "firmware/package_reader.h"

#include <cstdio>
#include <vector>

#include "crypto/cipher_unavailable.h"
#include "fileio/regular_file.h"
#include "firmware/package_format.h"
#include "firmware/package_lines.h"

namespace servotune::firmware {

namespace {

constexpr const char* kUnreadable = "Error 1033:Firmware file can't be read.";

std::string damagedLine(std::size_t line) {
  char text[64];
  std::snprintf(text, sizeof text, "Error 1034:Firmware file is damaged (line %zu).", line);
  return text;
}

}  // namespace

PackageReading readPackage(const std::filesystem::path& file, crypto::TXAes& cipher,
                           const PackageKey& key) {
  std::vector<std::uint8_t> plain;
  {
    // The file's bytes live only in this block, so they are freed before the plain text is parsed.
    std::string error;
    const auto content = fileio::readRegularFile(file, kPackageMaxBytes, error);
    if (!content || content->longer)
      return {std::nullopt, kUnreadable};
    // The key length is set before deciphering so that the cipher uses all 16 key bytes.
    cipher.SetKeyLen(static_cast<int>(key.size()));
    try {
      // Only a result of 1 counts as deciphered.
      if (cipher.decryptContainer(content->bytes, key.data(), plain) != 1)
        return {std::nullopt, kUnreadable};
    } catch (const crypto::CipherUnavailable& missing) {
      // The cipher's own message is added to the refusal so the log says why.
      return {std::nullopt, std::string(kUnreadable) + " " + missing.what()};
    }
  }
  // The lines are read from the plain text in place, one at a time; the file's bytes are gone.
  const std::string_view text = textUpToNul(plain);
  // Text that is empty before its first NUL holds no line for parsePackage to read.
  if (text.empty())
    return {std::nullopt, kUnreadable};
  PackageParse parse = parsePackage(text);
  if (!parse.package)
    return {std::nullopt, damagedLine(parse.badLine)};
  return {std::move(parse.package), ""};
}

}  // namespace servotune::firmware
