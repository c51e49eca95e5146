#include <locale.h>

#include "device/hidapi/utf8_conversions.h"

namespace servotune::device {

namespace {

// Made once and kept for the life of the program, as the C library's own locales are.
locale_t utf8Locale() {
  static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

Utf8Conversions::Utf8Conversions() {
  if (const locale_t utf8 = utf8Locale(); utf8 != static_cast<locale_t>(0))
    previous_ = static_cast<void*>(::uselocale(utf8));
}

Utf8Conversions::~Utf8Conversions() {
  if (previous_ != nullptr)
    ::uselocale(static_cast<locale_t>(previous_));
}

}  // namespace servotune::device
