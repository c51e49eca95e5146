#pragma once

// Raised when the platform's cipher library cannot be loaded: nothing was enciphered or
// deciphered, and the text says which library or function is missing.

#include <stdexcept>
#include <string>

namespace servotune::crypto {

class CipherUnavailable : public std::runtime_error {
 public:
  explicit CipherUnavailable(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace servotune::crypto
