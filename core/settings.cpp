#include "core/settings.h"

#include <cstdlib>
#include <tuple>

#include "fileio/hex_text.h"

namespace servotune::core {

namespace {

const char* environmentValue(const char* variable) {
  const char* text = std::getenv(variable);
  return text != nullptr && *text != '\0' ? text : nullptr;
}

void readInto(std::string& value, const char* variable) {
  if (const char* text = environmentValue(variable))
    value = text;
}

// An empty key is malformed, not unset: it often comes from a shell variable that was never set,
// and the built-in key in its place would go unnoticed.
void readKeyInto(CipherKey& key, const char* variable) {
  if (const char* text = std::getenv(variable))
    key = parseKey(variable, text);
}

}  // namespace

CipherKey parseKey(const char* variable, const std::string& text) {
  if (text.empty())
    throw SettingsError(std::string(variable) +
                        " is empty: give 32 hexadecimal digits (a 16-byte key), or unset it for "
                        "the built-in key");
  const auto key = fileio::bytesFromHex<std::tuple_size_v<CipherKey>>(text);
  if (!key)
    throw SettingsError(std::string(variable) + " must be 32 hexadecimal digits (a 16-byte key)");
  return *key;
}

Settings Settings::fromEnvironment() {
  Settings settings;
  readInto(settings.websiteUrl, "SERVOTUNE_WEBSITE_URL");
  readInto(settings.websiteUrlAlternate, "SERVOTUNE_WEBSITE_URL_ALT");
  readInto(settings.socialUrl, "SERVOTUNE_SOCIAL_URL");
  readKeyInto(settings.imageKey, "SERVOTUNE_IMAGE_KEY");
  readKeyInto(settings.packageKey, "SERVOTUNE_PACKAGE_KEY");
  return settings;
}

}  // namespace servotune::core
