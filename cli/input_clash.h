#pragma once

// An output that names the same file as an input of the same command would destroy that input,
// often after the servo was already changed: such a command line is a usage error.

#include <string>
#include <vector>

namespace servotune::cli {

struct NamedFile {
  std::string role;  // "the package", "the backup", ...
  std::string path;  // empty for an option not given
};

// Ends the command with a usage error, saying why, when an output names one of the inputs.
void refuseInputClash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

}  // namespace servotune::cli
