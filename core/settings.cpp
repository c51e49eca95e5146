#include "core/settings.h"

#include <cstdlib>

namespace servotune::core {

namespace {
void readInto(std::string& value, const char* variable) {
  if (const char* text = std::getenv(variable); text != nullptr && *text != '\0')
    value = text;
}
}  // namespace

Settings Settings::fromEnvironment() {
  Settings settings;
  readInto(settings.websiteUrl, "SERVOTUNE_WEBSITE_URL");
  readInto(settings.websiteUrlAlternate, "SERVOTUNE_WEBSITE_URL_ALT");
  readInto(settings.socialUrl, "SERVOTUNE_SOCIAL_URL");
  return settings;
}

}  // namespace servotune::core
