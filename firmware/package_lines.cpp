/*
 * Turns deciphered bytes into text that ends at the first NUL, and strips spaces from names before
 * they are compared. The view points into the bytes, so they must outlive it.
 */
#include "firmware/package_lines.h"

#include <algorithm>

namespace servotune::firmware {

std::string_view textUpToNul(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return {reinterpret_cast<const char*>(bytes.data()),
          static_cast<std::size_t>(end - bytes.begin())};
}

std::string withoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace servotune::firmware
