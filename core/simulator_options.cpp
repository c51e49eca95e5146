/*
 * Registers the simulator options on a CLI11 app: addSimulatorOptions adds --simulate, limited to
 * the names in kSimulatedFamilies, then the --sim-* settings from addSimulatorSettings, and makes
 * each of them need --simulate. A program that names the family some other way calls
 * addSimulatorSettings alone and gets the settings without that tie.
 */
#include "core/simulator_options.h"

namespace servotune::core {

CLI::Option* addSimulatorOptions(CLI::App& app, DeviceOptions& options, const std::string& group) {
  // A name outside the list, such as type5, fails parsing.
  CLI::Option* simulate =
      app.add_option("--simulate", options.simulate,
                     "Use the built-in virtual adapter with a servo of this family "
                     "(type3, type4, type2, legacy or none)")
          ->check(CLI::IsMember(kSimulatedFamilies))
          ->group(group);
  // needs makes CLI11 reject any --sim-* setting given on a command line without --simulate.
  for (CLI::Option* setting : addSimulatorSettings(app, options, group))
    setting->needs(simulate);
  return simulate;
}

std::vector<CLI::Option*> addSimulatorSettings(CLI::App& app, DeviceOptions& options,
                                               const std::string& group) {
  // Each option writes into its own field of options. Range bounds are inclusive, so 0 and the
  // maximum both pass, and a function validator rejects the value when it returns non-empty text.
  return {
      app.add_option("--sim-state", options.simState,
                     "Keep the virtual servo in this folder between runs, each change as it is "
                     "made (params.bin, flash.bin, firmware-gone; adapter2/ for the second "
                     "adapter)")
          ->group(group),
      app.add_option("--sim-boot-version", options.simBootVersion,
                     "Version text of the virtual servo's boot loader (4 characters, default V1.3)")
          ->check(CLI::Validator(simBootVersionProblem, "TEXT"))
          ->group(group),
      app.add_option("--sim-boot-id", options.simBootId,
                     "Boot identity of the virtual servo's boot loader (4 hex digits, default "
                     "A50F)")
          ->check(CLI::Validator(simBootIdProblem, "HHHH"))
          ->group(group),
      app.add_option("--sim-report-us", options.simReportUs,
                     "Real time in microseconds that each report to the virtual adapter takes")
          ->check(CLI::Range(0, kSimReportUsMax))
          ->group(group),
      app.add_option("--sim-erase-ms", options.simEraseMs,
                     "Real time in milliseconds that the virtual boot loader's erase takes "
                     "(default 0)")
          ->check(CLI::Range(0, kSimEraseMsMax))
          ->group(group),
      app.add_option("--sim-silent-after", options.simSilentAfterMs,
                     "The virtual adapter falls silent this many milliseconds after start: it "
                     "takes every report and answers none")
          ->type_name("MS")
          ->check(CLI::NonNegativeNumber)
          ->group(group),
  };
}

}  // namespace servotune::core
