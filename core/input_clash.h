#pragma once

// An output that names the same file as an input of the same command would destroy that input,
// often after the servo was already changed.

#include <string>
#include <vector>

namespace servotune::core {

struct NamedFile {
  std::string role;  // "the package", "the backup", ...
  std::string path;  // empty for an option not given
};

// Says why, with the names made printable, when an output names one of the inputs (under
// another name or a link too); empty when none does.
std::string inputClash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

}  // namespace servotune::core
