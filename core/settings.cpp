#include "core/settings.h"

#include <cctype>
#include <cstdlib>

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

void readKeyInto(CipherKey& key, const char* variable) {
  if (const char* text = environmentValue(variable))
    key = parseKey(variable, text);
}

int hexDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isdigit(u))
    return c - '0';
  return std::tolower(u) - 'a' + 10;
}

}  // namespace

CipherKey parseKey(const char* variable, const std::string& text) {
  CipherKey key{};
  bool valid = text.size() == 2 * key.size();
  for (char c : text)
    valid = valid && std::isxdigit(static_cast<unsigned char>(c));
  if (!valid)
    throw SettingsError(std::string(variable) + " must be 32 hexadecimal digits (a 16-byte key)");
  for (std::size_t i = 0; i < key.size(); ++i)
    key[i] = static_cast<std::uint8_t>(hexDigit(text[2 * i]) * 16 + hexDigit(text[2 * i + 1]));
  return key;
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
