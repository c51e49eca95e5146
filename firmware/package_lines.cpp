#include "firmware/package_lines.h"

#include <algorithm>

#include "fileio/text_lines.h"

namespace servotune::firmware {

std::vector<std::string> splitLines(std::span<const std::uint8_t> text) {
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  const std::string_view plain(reinterpret_cast<const char*>(text.data()),
                               static_cast<std::size_t>(end - text.begin()));
  const std::vector<std::string_view> views = fileio::splitLines(plain);
  return {views.begin(), views.end()};
}

std::string withoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace servotune::firmware
