#pragma once

// What a simulated servo's boot loader says of itself in its enter reply (four characters of
// version text and two bytes of boot identity) and how long its erase takes, all settable so
// that a boot loader too old to update, one of another identity, or one whose erase takes
// seconds can be tried.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/boot_protocol.h"

namespace servotune::sim {

using BootVersion = std::array<char, device::kBootVersionBytes>;
using BootIdentity = std::array<std::uint8_t, device::kBootIdentityBytes>;

struct BootSettings {
  BootVersion version{'V', '1', '.', '3'};
  BootIdentity identity{0xA5, 0x0F};
  int eraseMs = 0;  // from the erase command until its reply is ready
};

// Exactly four printable ASCII characters; nothing otherwise.
std::optional<BootVersion> bootVersionFromText(std::string_view text);
// Exactly four hexadecimal digits, either case, the first byte first ("A50F"); nothing
// otherwise.
std::optional<BootIdentity> bootIdentityFromText(std::string_view text);

}  // namespace servotune::sim
