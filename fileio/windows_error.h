#pragma once

// Windows' error codes (GetLastError()) as the errno values that stand for the same failure, so
// that a message names it in the words the Linux build uses ("No such file or directory",
// "Permission denied", "No space left on device").

#include <string>

namespace servotune::fileio {

// The errno value for a Windows error code; 0 for a code with no counterpart.
int errnoFromWindowsError(unsigned long code);

// Why it failed: the text of the errno value, or "Windows error N" for a code with none.
std::string windowsErrorText(unsigned long code);

}  // namespace servotune::fileio
