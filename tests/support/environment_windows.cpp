#include <stdlib.h>
#include <time.h>

#include "tests/support/environment.h"

namespace servotune::testing {

// The C runtime removes a variable set to the empty text.
void setVariable(const std::string& name, const std::optional<std::string>& value) {
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
}

const char* temporaryFolderVariable() {
  return "TMP";
}

void readTimeZone() {
  ::_tzset();
}

}  // namespace servotune::testing
