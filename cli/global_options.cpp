#include "cli/commands.h"

namespace servotune::cli {

namespace {
constexpr const char* kGroup = "Global options (before or after the command)";
}  // namespace

void addGlobalOptions(CLI::App& app, GlobalOptions& options) {
  CLI::Option* simulate =
      app.add_option("--simulate", options.simulate,
                     "Use the built-in virtual adapter with a servo of this family "
                     "(type3, type4, type2, legacy or none)")
          ->check(CLI::IsMember({"type3", "type4", "type2", "legacy", "none"}))
          ->group(kGroup);
  app.add_option("--sim-state", options.simState,
                 "Keep the virtual servo in this folder between runs (params.bin)")
      ->needs(simulate)
      ->group(kGroup);
}

}  // namespace servotune::cli
