#pragma once

// Values that are not built into the code: read once at start from the environment, with
// neutral built-in defaults.

#include <string>

namespace servotune::core {

struct Settings {
  std::string websiteUrl = "https://example.org/servotune";
  std::string websiteUrlAlternate = "https://www.example.org/servotune";
  std::string socialUrl = "https://example.org/servotune/community";

  // SERVOTUNE_WEBSITE_URL, SERVOTUNE_WEBSITE_URL_ALT, SERVOTUNE_SOCIAL_URL.
  static Settings fromEnvironment();
};

}  // namespace servotune::core
