#pragma once

// The plain text of a service image, built from a servo's values and checked whole before any
// of its values is handed out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace servotune::files {

// Marker, format number, servo name, value count, then each value as two upper-case hex
// digits; every line ends with CR LF.
std::string imageText(std::string_view servoName, std::span<const std::uint8_t> values);

enum class ImageCheck {
  Accepted,
  NotAnImage,  // no marker: a wrong key, a damaged image or another kind of file
  Incorrect,   // another format, another servo, or a count or value that cannot be taken
};

struct ParsedImage {
  ImageCheck check = ImageCheck::NotAnImage;
  std::vector<std::uint8_t> values;  // only when accepted
};

// Lines end at CR, LF or CR LF. The marker and the servo name compare ignoring case. An image
// is taken only when its count lies in 0..maxValues and all its value lines are there and hex.
ParsedImage parseImageText(std::string_view text, std::string_view servoName,
                           std::size_t maxValues);

}  // namespace servotune::files
