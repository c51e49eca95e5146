/*
 * POSIX forms of the helpers: setenv that overwrites, unsetenv for no value, TMPDIR, and tzset.
 */
#include <stdlib.h>
#include <time.h>

#include "tests/support/environment.h"

namespace servotune::testing {

void setVariable(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

const char* temporaryFolderVariable() {
  return "TMPDIR";
}

void readTimeZone() {
  ::tzset();
}

}  // namespace servotune::testing
