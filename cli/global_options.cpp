#include "cli/commands.h"
#include "core/device_choice.h"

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
                 "Keep the virtual servo in this folder between runs (params.bin, flash.bin)")
      ->needs(simulate)
      ->group(kGroup);
  app.add_option("--sim-boot-version", options.simBootVersion,
                 "Version text of the virtual servo's boot loader (4 characters, default V1.3)")
      ->check(CLI::Validator(core::simBootVersionProblem, "TEXT"))
      ->needs(simulate)
      ->group(kGroup);
  app.add_option("--sim-boot-id", options.simBootId,
                 "Boot identity of the virtual servo's boot loader (4 hex digits, default A50F)")
      ->check(CLI::Validator(core::simBootIdProblem, "HHHH"))
      ->needs(simulate)
      ->group(kGroup);
  app.add_option("--sim-report-us", options.simReportUs,
                 "Real time in microseconds that each report to the virtual adapter takes")
      ->check(CLI::Range(0, core::kSimReportUsMax))
      ->needs(simulate)
      ->group(kGroup);
}

}  // namespace servotune::cli
