#pragma once

// Text from the device (the adapter's product string, the servo's name) may hold any bytes;
// printed raw, control characters could move the cursor or change the terminal's state.

#include <string>
#include <string_view>

namespace servotune::cli {

// The text with every control character (C0, DEL, C1) and every byte that is not part of
// valid UTF-8 replaced by '?'.
std::string terminalText(std::string_view text);

}  // namespace servotune::cli
