/*
 * Prints core::inputClash's description of a clash and ends the command with status 2; an empty
 * description lets the command go on.
 */
#include "cli/input_clash.h"

#include <iostream>
#include <string>

#include "cli/commands.h"

namespace servotune::cli {

namespace {
constexpr int kUsage = 2;
}  // namespace

void refuseInputClash(const std::vector<core::NamedFile>& inputs,
                      const std::vector<core::NamedFile>& outputs) {
  const std::string clash = core::inputClash(inputs, outputs);
  if (clash.empty())
    return;
  std::cerr << clash << '\n';
  endCommand(kUsage);
}

}  // namespace servotune::cli
