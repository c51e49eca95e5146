#include "cli/commands.h"

namespace servotune::cli {

void addParamCommands(CLI::App&, GlobalOptions&) {}

}  // namespace servotune::cli
