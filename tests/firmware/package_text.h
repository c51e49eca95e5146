#pragma once

// A package's plain text from its lines, as tests write them.

#include <string>
#include <vector>

namespace servotune::firmware {

// Each line followed by CR LF.
inline std::string packageLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

}  // namespace servotune::firmware
