#pragma once

// Values that are not built into the code: read once at start from the environment, with
// neutral built-in defaults.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace servotune::core {

using CipherKey = std::array<std::uint8_t, 16>;

// A setting the environment gives in a form we cannot use; the text names the variable.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Settings {
  std::string websiteUrl = "https://example.org/servotune";
  std::string websiteUrlAlternate = "https://www.example.org/servotune";
  std::string socialUrl = "https://example.org/servotune/community";

  // Service images and firmware packages are enciphered with these keys; a setting, not a
  // secret of the code, so that a workshop can use its own.
  CipherKey imageKey = {0x3B, 0x91, 0x0E, 0x6C, 0xD4, 0x27, 0x85, 0xF0,
                        0x1A, 0x62, 0xC9, 0x5E, 0xB7, 0x08, 0x43, 0x9D};
  CipherKey packageKey = {0xC6, 0x2F, 0x71, 0x9A, 0x05, 0xE8, 0x4B, 0x33,
                          0xD0, 0x8C, 0x17, 0x6E, 0xA2, 0x59, 0xF4, 0x0B};

  // SERVOTUNE_WEBSITE_URL, SERVOTUNE_WEBSITE_URL_ALT, SERVOTUNE_SOCIAL_URL, and the keys
  // SERVOTUNE_IMAGE_KEY and SERVOTUNE_PACKAGE_KEY as 32 hex digits. Throws SettingsError for a
  // key that is set but not 32 hex digits, an empty one included.
  static Settings fromEnvironment();
};

// 32 hex digits, either case, as 16 bytes; throws SettingsError naming variable otherwise.
CipherKey parseKey(const char* variable, const std::string& text);

}  // namespace servotune::core
