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
  app.add_option("--adapter", options.adapter,
                 "Use the adapter with this device path or serial number (see the list "
                 "command) instead of the first")
      ->type_name("PATH|SERIAL")
      ->check(CLI::Validator(
          [](const std::string& value) {
            return value.empty() ? std::string("the adapter's path or serial number is empty")
                                 : std::string();
          },
          ""))
      ->group(kGroup);
  app.add_option("--sim-second-adapter", options.simSecondAdapter,
                 "Plug in a second virtual adapter (serial number SIM0002) with a servo of this "
                 "family")
      ->check(CLI::IsMember({"type3", "type4", "type2", "legacy", "none"}))
      ->needs(simulate)
      ->group(kGroup);
  app.add_option("--sim-state", options.simState,
                 "Keep the virtual servo in this folder between runs, each change as it is made "
                 "(params.bin, flash.bin, firmware-gone; adapter2/ for the second adapter)")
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
  app.add_option("--sim-erase-ms", options.simEraseMs,
                 "Real time in milliseconds that the virtual boot loader's erase takes (default 0)")
      ->check(CLI::Range(0, core::kSimEraseMsMax))
      ->needs(simulate)
      ->group(kGroup);
  app.add_option("--sim-silent-after", options.simSilentAfterMs,
                 "The virtual adapter falls silent this many milliseconds after start: it takes "
                 "every report and answers none")
      ->type_name("MS")
      ->check(CLI::NonNegativeNumber)
      ->needs(simulate)
      ->group(kGroup);
}

}  // namespace servotune::cli
