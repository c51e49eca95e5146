#include "cli/input_clash.h"

#include <iostream>

#include "cli/commands.h"
#include "core/printable_text.h"
#include "fileio/same_file.h"

namespace servotune::cli {

namespace {
constexpr int kUsage = 2;
}  // namespace

void refuseInputClash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  for (const NamedFile& output : outputs) {
    for (const NamedFile& input : inputs) {
      if (output.path.empty() || !fileio::namesSameFile(output.path, input.path))
        continue;
      std::cerr << core::printableText(output.role + " " + output.path + " is " + input.role +
                                       ", which it would overwrite; choose another file.")
                << '\n';
      endCommand(kUsage);
    }
  }
}

}  // namespace servotune::cli
