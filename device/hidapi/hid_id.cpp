/*
 * Parses a HID_ID value of three colon-separated hex fields and returns the vendor and product ids
 * when both fit 16 bits.
 */
#include "device/hidapi/hid_id.h"

#include <array>
#include <charconv>
#include <limits>

namespace servotune::device {

namespace {

constexpr char kFieldSeparator = ':';
constexpr std::size_t kFieldCount = 3;  // bus, vendor, product
constexpr int kHexBase = 16;

// One field: hex digits only, all of them consumed, no sign and no prefix.
std::optional<std::uint32_t> parseHexField(std::string_view field) {
  std::uint32_t value = 0;
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(field.data(), end, value, kHexBase);
  if (field.empty() || error != std::errc{} || stop != end)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<HidIds> parseHidId(std::string_view value) {
  std::array<std::uint32_t, kFieldCount> fields{};
  for (std::size_t index = 0; index < kFieldCount; ++index) {
    const std::size_t separator = value.find(kFieldSeparator);
    const bool last = index + 1 == kFieldCount;
    // Only the last field may lack a colon after it. "0003:0471" fails at the second field, and
    // "1:2:3:4" fails at the third because a colon remains.
    if (last != (separator == std::string_view::npos))
      return std::nullopt;
    const auto field = parseHexField(value.substr(0, separator));
    if (!field)
      return std::nullopt;
    fields[index] = *field;
    value.remove_prefix(last ? value.size() : separator + 1);
  }
  constexpr std::uint32_t kIdMax = std::numeric_limits<std::uint16_t>::max();
  // The bus field must parse but is neither range-checked nor returned. "0003:00000471:000013AA"
  // gives vendor 0x0471 and product 0x13AA.
  if (fields[1] > kIdMax || fields[2] > kIdMax)
    return std::nullopt;
  return HidIds{static_cast<std::uint16_t>(fields[1]), static_cast<std::uint16_t>(fields[2])};
}

}  // namespace servotune::device
