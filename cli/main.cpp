#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>

#include "cli/commands.h"

namespace {
constexpr int kUsageError = 2;
constexpr int kFailure = 1;
}  // namespace

int main(int argc, char** argv) {
  using namespace servotune::cli;
  CLI::App app{"servotune-cli: configure programmable RC servos through the USB adapter"};
  GlobalOptions options;
  app.add_option("--simulate", options.simulate,
                 "Use the built-in virtual adapter with a servo of this family "
                 "(type3, type4, type2, legacy or none)")
      ->check(CLI::IsMember({"type3", "type4", "type2", "legacy", "none"}));
  app.add_option("--sim-state", options.simState,
                 "Keep the virtual servo in this folder between runs (params.bin, flash.bin)");
  app.add_option("--sim-boot-version", options.simBootVersion,
                 "Version text of the virtual servo's boot loader (4 characters, default V1.3)")
      ->check(CLI::Validator(servotune::core::simBootVersionProblem, "TEXT"))
      ->needs("--simulate");
  app.add_option("--sim-boot-id", options.simBootId,
                 "Boot identity of the virtual servo's boot loader (4 hex digits, default A50F)")
      ->check(CLI::Validator(servotune::core::simBootIdProblem, "HHHH"))
      ->needs("--simulate");
  app.add_option("--sim-report-us", options.simReportUs,
                 "Real time in microseconds that each report to the virtual adapter takes")
      ->check(CLI::Range(0, servotune::core::kSimReportUsMax))
      ->needs("--simulate");
  app.require_subcommand(1);
  addInfoCommand(app, options);
  addParamCommands(app, options);
  addFlashCommand(app, options);
  addPackCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& failure) {
    return failure.get_exit_code();
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& usage) {
    app.exit(usage);
    return kUsageError;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return kFailure;
  }
  return 0;
}
