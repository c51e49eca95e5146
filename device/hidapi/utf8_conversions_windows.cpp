#include "device/hidapi/utf8_conversions.h"

namespace servotune::device {

// hidapi's Windows backend reads its strings as UTF-16 from the system, whatever the locale.
Utf8Conversions::Utf8Conversions() = default;

Utf8Conversions::~Utf8Conversions() = default;

}  // namespace servotune::device
