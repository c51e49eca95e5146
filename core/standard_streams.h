#pragma once

// The standard descriptors of a program: open at its start, checked at its end.

#include <string_view>

namespace servotune::core {

// Opens /dev/null as descriptor 0, 1 or 2 where the program was started without it, so that no
// file the program opens later takes its place and receives the output meant for it. False
// when that cannot be done.
bool openMissingStandardDescriptors();

// What both programs do first: opens the missing standard descriptors, and has a file-size
// limit (ulimit -f) fail a write like a full disk instead of ending the program, with its
// temporary file left behind. False when the descriptors cannot be opened.
bool prepareProgramFiles();

// Flushes stdout and stderr and returns the program's exit status: status, or 1 when it was 0
// and output was lost on the way (a full disk, a closed pipe). Where stderr still works it says
// so, naming the program.
int finishStandardOutput(int status, std::string_view program);

}  // namespace servotune::core
