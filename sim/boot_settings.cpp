#include "sim/boot_settings.h"

#include <algorithm>
#include <charconv>

namespace servotune::sim {

std::optional<BootVersion> bootVersionFromText(std::string_view text) {
  const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
  if (text.size() != device::kBootVersionBytes || !std::all_of(text.begin(), text.end(), printable))
    return std::nullopt;
  BootVersion version{};
  std::copy(text.begin(), text.end(), version.begin());
  return version;
}

std::optional<BootIdentity> bootIdentityFromText(std::string_view text) {
  const auto hexDigit = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  if (text.size() != 2 * device::kBootIdentityBytes ||
      !std::all_of(text.begin(), text.end(), hexDigit))
    return std::nullopt;
  BootIdentity identity{};
  for (std::size_t i = 0; i < identity.size(); ++i) {
    const char* pair = text.data() + 2 * i;
    std::from_chars(pair, pair + 2, identity[i], 16);
  }
  return identity;
}

}  // namespace servotune::sim
