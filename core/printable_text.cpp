/*
 * Copies text one UTF-8 sequence at a time, replacing each control character, and each byte that
 * begins no valid sequence, with '?'.
 */
#include "core/printable_text.h"

#include <cstdint>

namespace servotune::core {

namespace {

constexpr char kReplacement = '?';

bool isContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of text, or 0. Overlong forms,
// surrogates and code points past U+10FFFF are not valid.
std::size_t sequenceLength(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  // The second byte's range narrows for some leads: E0 needs A0..BF (no overlong forms), ED needs
  // 80..9F (no surrogates), F0 needs 90..BF and F4 needs 80..8F (no overlong forms, nothing past
  // U+10FFFF).
  std::uint8_t secondMin = 0x80;
  std::uint8_t secondMax = 0xBF;
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    secondMin = lead == 0xE0 ? 0xA0 : 0x80;
    secondMax = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    secondMin = lead == 0xF0 ? 0x90 : 0x80;
    secondMax = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    // C0, C1 and F5..FF never start a sequence, and neither does a lone continuation byte.
    return 0;
  }
  if (text.size() < length)
    return 0;
  const auto second = static_cast<std::uint8_t>(text[1]);
  if (second < secondMin || second > secondMax)
    return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<std::uint8_t>(text[i])))
      return 0;
  }
  return length;
}

bool isControl(std::string_view sequence) {
  const auto lead = static_cast<std::uint8_t>(sequence[0]);
  if (sequence.size() == 1)
    return lead < 0x20 || lead == 0x7F;
  // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
  return lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = sequenceLength(text);
    // An invalid byte is consumed alone. For example, E2 41 is too short for E2's three bytes, so
    // it gives '?' and then 'A', and the A is kept.
    const std::string_view sequence = text.substr(0, length == 0 ? 1 : length);
    if (length == 0 || isControl(sequence))
      shown += kReplacement;
    else
      shown += sequence;
    text.remove_prefix(sequence.size());
  }
  return shown;
}

}  // namespace servotune::core
