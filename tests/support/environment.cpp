/*
 * Saves an environment variable's old value, or its absence, sets the new one, and puts the old
 * back on destruction; ScopedTimeZone has the C runtime reread TZ after each change.
 */
#include "tests/support/environment.h"

#include <cstdlib>
#include <utility>

namespace servotune::testing {

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // getenv gives null for an unset variable, leaving before_ empty, so the destructor unsets it.
  if (const char* before = std::getenv(name_.c_str()))
    before_ = before;
  setVariable(name_, value);
}

ScopedVariable::~ScopedVariable() {
  setVariable(name_, before_);
}

ScopedTimeZone::ScopedTimeZone(const std::string& zone) {
  if (const char* before = std::getenv("TZ"))
    before_ = before;
  setVariable("TZ", zone);
  // Rereading makes local time functions use the new zone at once.
  readTimeZone();
}

ScopedTimeZone::~ScopedTimeZone() {
  setVariable("TZ", before_);
  readTimeZone();
}

}  // namespace servotune::testing
