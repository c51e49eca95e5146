#pragma once

#include <optional>
#include <string_view>

namespace servotune::device {

enum class ServoFamily { None, Type3, Type4, Type2, Legacy };

// "none", "type3", "type4", "type2", "legacy": the names the command line and files use.
std::string_view familyName(ServoFamily family);
std::optional<ServoFamily> familyFromName(std::string_view name);

}  // namespace servotune::device
