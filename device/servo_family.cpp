/*
 * Maps each servo family to the lowercase name used outside the program, and back, by a linear
 * search over one five-entry table.
 */
#include "device/servo_family.h"

#include <array>
#include <utility>

namespace servotune::device {

namespace {
constexpr std::array<std::pair<ServoFamily, std::string_view>, 5> kNames = {{
    {ServoFamily::None, "none"},
    {ServoFamily::Type3, "type3"},
    {ServoFamily::Type4, "type4"},
    {ServoFamily::Type2, "type2"},
    {ServoFamily::Legacy, "legacy"},
}};
}  // namespace

std::string_view familyName(ServoFamily family) {
  for (const auto& [value, name] : kNames) {
    if (value == family)
      return name;
  }
  // Reached only for a value outside the enumeration, since all five enumerators are in the table.
  return "none";
}

// The match is exact and case-sensitive; "none" gives ServoFamily::None, while an unknown name
// gives no value.
std::optional<ServoFamily> familyFromName(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name)
      return value;
  }
  return std::nullopt;
}

}  // namespace servotune::device
