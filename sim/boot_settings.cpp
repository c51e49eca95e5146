/*
 * Turns the text forms of a boot loader's version and identity into the fixed arrays its settings
 * hold, giving nothing for text that does not fit.
 */
#include "sim/boot_settings.h"

#include <algorithm>

#include "fileio/hex_text.h"

namespace servotune::sim {

std::optional<BootVersion> bootVersionFromText(std::string_view text) {
  const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
  // Wrong length, or any character outside space to tilde (control or non-ASCII bytes), gives
  // nothing.
  if (text.size() != device::kBootVersionBytes || !std::all_of(text.begin(), text.end(), printable))
    return std::nullopt;
  BootVersion version{};
  std::copy(text.begin(), text.end(), version.begin());
  return version;
}

std::optional<BootIdentity> bootIdentityFromText(std::string_view text) {
  return fileio::bytesFromHex<device::kBootIdentityBytes>(text);
}

}  // namespace servotune::sim
