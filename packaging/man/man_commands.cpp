// Prints the COMMANDS section of a help2man include file: one subsection for each command whose
// --help output is in the files given.
//
// Usage: servotune-man-commands PROGRAM HELP_FILE...   (PROGRAM as the help's usage lines name it)

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "packaging/man/help_roff.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: servotune-man-commands PROGRAM HELP_FILE...\n";
    return 2;
  }
  std::string include = "[COMMANDS]\n";
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    std::ostringstream help;
    if (!file || !(help << file.rdbuf())) {
      std::cerr << "Cannot read " << argv[i] << '\n';
      return 1;
    }
    try {
      include += servotune::packaging::commandSection(help.str(), argv[1]);
    } catch (const std::exception& error) {
      std::cerr << argv[i] << ": " << error.what() << '\n';
      return 1;
    }
  }
  std::cout << include << std::flush;
  return std::cout ? 0 : 1;
}
