#include "firmware/package_lines.h"

#include <algorithm>

namespace servotune::firmware {

std::vector<std::string> splitLines(std::span<const std::uint8_t> text) {
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters or a break since the last line ended
  for (auto at = text.begin(); at != end; ++at) {
    const char c = static_cast<char>(*at);
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      if (c == '\r' && at + 1 != end && *(at + 1) == '\n')
        ++at;
      continue;
    }
    line.push_back(c);
    open = true;
  }
  if (open)
    lines.push_back(std::move(line));
  return lines;
}

std::string withoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace servotune::firmware
