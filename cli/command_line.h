#pragma once

// The words of the command line as UTF-8 text, whatever the platform hands main().

#include <string>
#include <vector>

namespace servotune::cli {

// The program's name first, then its arguments. Linux gives them as they were typed; Windows
// gives main() the ANSI code page's text, which holds no other script, so there they come from
// the wide command line.
std::vector<std::string> commandLineWords(int argc, char** argv);

}  // namespace servotune::cli
