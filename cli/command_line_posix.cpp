/*
 * On POSIX the words are argv as given, with the program name first.
 */
#include "cli/command_line.h"

namespace servotune::cli {

std::vector<std::string> commandLineWords(int argc, char** argv) {
  return {argv, argv + argc};
}

}  // namespace servotune::cli
