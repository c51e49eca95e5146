#pragma once

// Bits of the codecs' flag bytes.

#include <cstdint>

namespace servotune::params {

inline void setFlag(std::uint8_t& flags, std::uint8_t bit, bool on) {
  flags = static_cast<std::uint8_t>(on ? flags | bit : flags & ~bit);
}

// The inversion bit of the type-3 and type-4 flag byte has a twin bit that changes exactly
// when the inversion bit changes; an unchanged inversion leaves both as the servo had them.
inline std::uint8_t applyInversion(std::uint8_t flags, bool inverted, std::uint8_t inversionBit,
                                   std::uint8_t twinBit) {
  const bool stored = (flags & inversionBit) != 0;
  if (stored == inverted)
    return flags;
  return static_cast<std::uint8_t>(flags ^ inversionBit ^ twinBit);
}

}  // namespace servotune::params
