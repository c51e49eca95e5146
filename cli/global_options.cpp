/*
 * Registers the options every command shares under one help group: the simulator options, the
 * adapter choice and a second simulated adapter. The second adapter is accepted only together with
 * the option that turns on simulation, whose handle addSimulatorOptions returns.
 */
#include "cli/commands.h"
#include "core/simulator_options.h"

namespace servotune::cli {

namespace {
constexpr const char* kGroup = "Global options (before or after the command)";
}  // namespace

void addGlobalOptions(CLI::App& app, GlobalOptions& options) {
  CLI::Option* simulate = core::addSimulatorOptions(app, options, kGroup);
  app.add_option("--adapter", options.adapter,
                 "Use the adapter with this device path or serial number (see the list "
                 "command) instead of the first")
      ->type_name("PATH|SERIAL")
      ->check(CLI::Validator(
          [](const std::string& value) {
            // CLI11 treats an empty message as a valid value, so only an empty string is refused
            // here.
            return value.empty() ? std::string("the adapter's path or serial number is empty")
                                 : std::string();
          },
          ""))
      ->group(kGroup);
  app.add_option("--sim-second-adapter", options.simSecondAdapter,
                 "Plug in a second virtual adapter (serial number SIM0002) with a servo of this "
                 "family")
      ->check(CLI::IsMember(core::kSimulatedFamilies))
      ->needs(simulate)
      ->group(kGroup);
}

}  // namespace servotune::cli
