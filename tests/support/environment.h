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

// Sets name to value, or unsets it for nothing; each platform has its own.
void setVariable(const std::string& name, const std::optional<std::string>& value);

// The variable that names the folder for temporary files: TMPDIR, or TMP on Windows.
const char* temporaryFolderVariable();

}  // namespace servotune::testing
