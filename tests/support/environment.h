#pragma once

// Environment variables set by a test and given back their old value when it ends.

#include <optional>
#include <string>

namespace servotune::testing {

class ScopedVariable {
 public:
  // Sets name to value, or unsets it for nothing.
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
};

// The time zone TZ names (as "EET-2": two hours east of UTC) while the object lives.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> before_;
};

// Has the C runtime read TZ again; each platform has its own.
void readTimeZone();

// Sets name to value, or unsets it for nothing; each platform has its own.
void setVariable(const std::string& name, const std::optional<std::string>& value);

// The variable that names the folder for temporary files: TMPDIR, or TMP on Windows.
const char* temporaryFolderVariable();

}  // namespace servotune::testing
