#pragma once

// hidapi turns the UTF-8 strings that sysfs holds (product names, serial numbers) into wide
// characters with mbstowcs(), which follows the C locale: in the "C" locale, the command line's,
// a text with any character beyond ASCII comes back empty. While an object of this class lives,
// the calling thread converts as UTF-8, whatever the program's locale. On Windows hidapi takes
// its strings as UTF-16 from the system, and this changes nothing.

namespace servotune::device {

class Utf8Conversions {
 public:
  // Changes nothing where the system has no UTF-8 locale.
  Utf8Conversions();
  ~Utf8Conversions();
  Utf8Conversions(const Utf8Conversions&) = delete;
  Utf8Conversions& operator=(const Utf8Conversions&) = delete;

 private:
  // The thread's locale before (a locale_t), given back on destruction; nullptr when unchanged.
  void* previous_ = nullptr;
};

}  // namespace servotune::device
