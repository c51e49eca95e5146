#pragma once

// Text from the device (the adapter's product string, the servo's name) may hold any bytes;
// printed raw, control characters could move the cursor or change a terminal's state, and
// break the lines of a record.

#include <string>
#include <string_view>

namespace servotune::core {

// The text with every control character (C0, DEL, C1) and every byte that is not part of
// valid UTF-8 replaced by '?'.
std::string printableText(std::string_view text);

}  // namespace servotune::core
