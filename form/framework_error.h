#pragma once

// The errors a GUI toolkit raises inside a handler ("Cannot open file %s", ...). The host
// catches them at the handler boundary: the window shows a message box, the CLI prints them.

#include <stdexcept>
#include <string>

namespace servotune::form {

class FrameworkError : public std::runtime_error {
 public:
  explicit FrameworkError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace servotune::form
